// Eight stations saving challans on one SQLite file at the same time, each a
// process of its own driving the challan window: a save that finds the file
// held by another station waits and tries again, so no refusal reaches the
// operator, no challan is lost and no serial is given twice.
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/setup/DataIni.h"
#include "tst_challan_fixture.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstdio>

namespace {

constexpr int Stations = 8;
constexpr int SavesEach = 500;

// One station: logs in to the data folder and saves `count` challans through
// the window. Prints the saves and the messages shown; 0 when every save
// went through without a message.
int runStation(const QString& home, int count)
{
    AppEnv::setHome(home);
    AppEnv::forceInternet(true);
    SetServerValues(PeekDataIni());
    if (!OpenMain() || !LoadYearValues(1) || !LoadCompanyValues(1, QString()) || !OpenYear() || !OpenLocal()) {
        std::printf("cannot log in\n");
        return 2;
    }
    ls().LoginUserId = 1;
    Ui::ScriptedUi ui;
    frmChallanEntryTerminal w;
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    w.load();
    qotest::WindowDriver::worksEnded(); // the lists it reads while it answers, as the clerk sees them come
    qotest::WindowDriver d(&w);
    int saved = 0;
    for (int i = 0; i < count; ++i) {
        if (!d.press("cmdAdd"))
            break;
        const bool typed = d.set("txtDate", QStringLiteral("15-06-2024")) && d.set("cmbTruckNo", QStringLiteral("GJ01AB1234"))
                           && d.set("cmbPlant", QStringLiteral("OWN PLANT")) && d.set("cmbPcode", QStringLiteral("SHREE BUILDERS"))
                           && d.set("cmbIcode", QStringLiteral("20 MM")) && d.set("txtGWT", QStringLiteral("30000"))
                           && d.set("txtTWT", QStringLiteral("9000"));
        if (!typed || !d.press("cmdSave") || w.Mode != EntryWindow::Browse)
            break;
        ++saved;
    }
    int messages = 0;
    for (const Ui::Shown& s : ui.shown())
        if (s.kind == Ui::Shown::Message) {
            ++messages;
            std::printf("message: %s\n", qPrintable(s.text));
        }
    std::printf("saved %d messages %d\n", saved, messages);
    return saved == count && messages == 0 ? 0 : 1;
}

} // namespace

class TestChallanStations : public QObject {
    Q_OBJECT
private slots:
    void eightStationsOnOneFile();
};

void TestChallanStations::eightStationsOnOneFile()
{
    qotest::TestDb db(qotest::Engine::SQLite);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedMasters());
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), db.home().file(QStringLiteral("no-port")));

    std::vector<std::unique_ptr<QProcess>> stations;
    for (int s = 0; s < Stations; ++s) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--station"), db.home().path(), QString::number(SavesEach)});
        stations.push_back(std::move(p));
    }
    for (size_t s = 0; s < stations.size(); ++s) {
        QProcess& p = *stations[s];
        QVERIFY(p.waitForFinished(540000));
        const QString out = QString::fromUtf8(p.readAll()).trimmed();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(QStringLiteral("station %1: %2").arg(s + 1).arg(out)));
    }
    Connection& y = CnYear();
    const QVariantList year{QStringLiteral("RCHL"), ls().YearCode};
    QCOMPARE(y.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE dbc = ? AND YearId = ?"), year).toInt(),
             Stations * SavesEach);
    QCOMPARE(y.scalar(QStringLiteral("SELECT COUNT(DISTINCT srno) FROM RoyaltyPass WHERE dbc = ? AND YearId = ?"), year)
                 .toInt(),
             Stations * SavesEach);
    QCOMPARE(y.scalar(QStringLiteral("SELECT MAX(srno) FROM RoyaltyPass WHERE dbc = ? AND YearId = ?"), year).toString(),
             QStringLiteral("%1").arg(Stations * SavesEach, 6, 10, QLatin1Char('0')));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args.at(1) == QLatin1String("--station"))
        return runStation(args.at(2), args.at(3).toInt());
    TestChallanStations t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_challan_stations.moc"
