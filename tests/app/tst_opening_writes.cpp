// A window opened from the menu writes nothing it has not changed: opened a
// second time, on both engines, its opening runs no statement but reads on
// the station's connections, and the SQLite file's change counter (the
// header's, which every transaction that writes moves) stays where it was.
// The weighbridge windows among them read the indicator's settings from a
// database that has no settings row: the defaults stand, nothing is stored.
#include "LoginDriver.h"
#include "TestDb.h"
#include "app/Registration.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/mainwindow/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <algorithm>

namespace {

// Bytes 24 to 27 of an SQLite file: its change counter, moved by every
// transaction that writes to it (-1 when unread).
qint64 changeCounter(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24))
        return -1;
    const QByteArray b = f.read(4);
    if (b.size() != 4)
        return -1;
    return (qint64(quint8(b[0])) << 24) | (quint8(b[1]) << 16) | (quint8(b[2]) << 8) | quint8(b[3]);
}

// The statements the station's connections run meanwhile that are not reads.
class Writes {
public:
    Writes()
    {
        for (Connection* c : {&CnMain(), &CnYear(), &CnLocal()}) {
            if (std::find(m_watched.begin(), m_watched.end(), c) != m_watched.end())
                continue;
            m_watched.push_back(c);
            c->setStatementObserver([this](const QString& sql, const QVariantList&) {
                const QString first = sql.simplified().section(QLatin1Char(' '), 0, 0).toUpper();
                if (first != QLatin1String("SELECT") && first != QLatin1String("WITH"))
                    m_seen << sql.simplified().left(120);
            });
        }
    }
    ~Writes()
    {
        for (Connection* c : m_watched)
            c->setStatementObserver({});
    }
    QStringList seen() const { return m_seen; }

private:
    std::vector<Connection*> m_watched;
    QStringList m_seen;
};

// The window the menu entry shows over the main window, or nullptr.
QWidget* shownWindow(frmMain& main, const QString& name)
{
    for (QWidget* w : main.findChildren<QWidget*>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class tst_OpeningWrites : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterAllWindows(); }
    void cleanup() { AppEnv::forceInternet(std::nullopt); }
    void secondOpeningWritesNothing_data();
    void secondOpeningWritesNothing();
};

void tst_OpeningWrites::secondOpeningWritesNothing_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window");
    struct Entry {
        const char* row;
        const char* action;
        const char* window;
    };
    const Entry entries[] = {
        {"challan window", "mnuDCMenu_0", "frmChallanEntryTerminal"},
        {"inward window", "mnuQuarryMenu_0", "frmNewProduction"},
        {"J-Form register", "mnuQuarryMenu_4", "rptOutwardProduction"},
    };
    for (const auto& [name, engine] : qotest::engines())
        for (const Entry& e : entries)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(e.row))))
                << int(engine) << QString::fromLatin1(e.action) << QString::fromLatin1(e.window);
}

void tst_OpeningWrites::secondOpeningWritesNothing()
{
    QFETCH(int, engine);
    QFETCH(QString, action);
    QFETCH(QString, window);
    qotest::TestDb db(static_cast<qotest::Engine>(engine));
    QVERIFY2(db.ok(), qPrintable(db.error()));
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), db.home().file(QStringLiteral("no-port")));
    AppEnv::forceInternet(true);

    Ui::ScriptedUi ui;
    qotest::LoginDriver login;
    QVERIFY(login.load());
    QVERIFY2(login.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
    // A database without the indicator's settings row (a row removed).
    QVERIFY(CnMain().exec(QStringLiteral("DELETE FROM MsCommSeting")));

    frmMain& main = login.mainWindow();
    auto* entry = main.findChild<QAction*>(action);
    QVERIFY2(entry, qPrintable(action));
    const bool sqlite = !CnMain().dialect().isPg();
    const QString file = CnMain().params().database;
    for (int opening = 1; opening <= 2; ++opening) {
        const qint64 before = sqlite ? changeCounter(file) : 0;
        qint64 after = before;
        QStringList written;
        {
            Writes writes;
            entry->trigger();
            QApplication::processEvents();
            QPointer<QWidget> w = shownWindow(main, window);
            QVERIFY2(w, qPrintable(window + QStringLiteral(" did not open: ") + ui.messages().join('|')));
            QTest::qWait(50);
            written = writes.seen();
            after = sqlite ? changeCounter(file) : 0;
            w->close();
            QApplication::processEvents();
            delete w.data();
        }
        if (opening == 1)
            continue;
        QVERIFY2(written.isEmpty(), qPrintable(written.join(QStringLiteral("\n"))));
        QCOMPARE(after, before);
    }
    // The settings row is still not there: the windows read the defaults.
    QCOMPARE(CnMain().scalar(QStringLiteral("SELECT COUNT(*) FROM MsCommSeting")).toInt(), 0);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
}

QTEST_MAIN(tst_OpeningWrites)
#include "tst_opening_writes.moc"
