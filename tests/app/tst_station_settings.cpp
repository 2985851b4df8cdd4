// This station's settings (Registry.ini) as the program reads and writes
// them: what one part of the program writes, every other part reads next,
// on whatever thread; threads read them at once while a setting is written;
// a file that is missing, empty or cannot be read gives the defaults, and a
// setting the clerk sets is kept in the file or he is told it is not.
#include "WindowDriver.h"
#include "platform/AppEnv.h"
#include "platform/StationSettings.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "report_output/printoption/frmPrintOption.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using qotest::WindowDriver;

const QString kTopMargin = QStringLiteral("frmPrintOption/Margin/Top");

contracts::GridOutputRequest saleRegister(Grid& grid)
{
    grid.setCols(2);
    grid.addRow({QStringLiteral("1"), QStringLiteral("RAM TRADERS")});
    contracts::GridOutputRequest r;
    r.grid = &grid;
    r.report = QStringLiteral("rptSaleRegister");
    r.title = QStringLiteral("Sale Register");
    return r;
}

// The top margin the print options show as they open; then `typed` typed
// over it (when given) and the options closed with Cancel, which keeps it.
QString printOptions(const QString& typed = {})
{
    Grid grid;
    frmPrintOption d;
    d.take(saleRegister(grid));
    WindowDriver w(&d);
    if (!w.show())
        return QStringLiteral("(not shown)");
    const QString shown = w.read("txtTMargin");
    if ((!typed.isEmpty() && !w.set("txtTMargin", typed)) || !w.press("cmdCancel"))
        return QStringLiteral("(not typed)");
    return shown;
}

// A value read on a thread of its own (joined as the thread sanitizer sees
// it: a QThread's wait goes through Qt, which it does not watch).
QVariant readOnThread(const QString& key)
{
    QVariant v;
    std::thread t([&v, key] { v = AppEnv::registry()->value(key); });
    t.join();
    return v;
}

// What the file holds, read as the next start of the program reads it.
QVariant inFile(const QString& key)
{
    const QSettings s(AppEnv::path(QStringLiteral("Registry.ini")), QSettings::IniFormat);
    return s.value(key);
}

// A data folder of its own for each test: its settings read afresh.
struct Home {
    QTemporaryDir dir;
    Home() { AppEnv::setHome(dir.path()); }
    QString registry() const { return dir.filePath(QStringLiteral("Registry.ini")); }
};

} // namespace

class tst_StationSettings : public QObject {
    Q_OBJECT

private slots:
    void init() { StationSettings::forgetTold(); }

    // The clerk types a top margin into the print options and closes them:
    // the next print options show it, a work's thread reads it and the file
    // holds it. A setting written on a work's thread is read next on the
    // window's thread.
    void writtenByOnePartReadByAnother()
    {
        Home home;
        Ui::ScriptedUi ui;
        QCOMPARE(printOptions(QStringLiteral("2.5")), QStringLiteral("1"));
        QCOMPARE(printOptions(), QStringLiteral("2.5"));
        QCOMPARE(readOnThread(kTopMargin).toString(), QStringLiteral("2.5"));
        QCOMPARE(inFile(kTopMargin).toString(), QStringLiteral("2.5"));

        std::thread t([] { AppEnv::registry()->setValue(QStringLiteral("frmPrintOption/Margin/Top"), "0.5"); });
        t.join();
        QCOMPARE(printOptions(), QStringLiteral("0.5"));
        QCOMPARE(inFile(kTopMargin).toString(), QStringLiteral("0.5"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // Two works read the station's settings at once, many times, while the
    // window's thread writes one of them again and again: each reads every
    // value in the order written (never an older after a newer), and the
    // last written once it is written.
    void twoThreadsReadWhileOneWrites()
    {
        Home home;
        const QString key = QStringLiteral("Lists/BatchRows");
        const QString other = QStringLiteral("Server/ConnectTimeout");
        QVERIFY(AppEnv::registry()->setValue(other, 7));
        constexpr int kWrites = 40;
        std::atomic<bool> writing{true};
        struct Seen {
            bool inOrder = true;
            bool otherKept = true;
            int reads = 0;
            int last = 0;
        };
        Seen seen[2];
        std::thread readers[2];
        // Joined however the test ends.
        const auto joined = qScopeGuard([&] {
            writing.store(false);
            for (std::thread& t : readers)
                if (t.joinable())
                    t.join();
        });
        for (int i = 0; i < 2; ++i) {
            readers[i] = std::thread([&writing, &s = seen[i], key, other] {
                const AppEnv::Registry* const r = AppEnv::registry();
                for (;;) {
                    const bool more = writing.load();
                    const int v = r->value(key, 0).toInt();
                    if (v < s.last)
                        s.inOrder = false;
                    s.last = v;
                    if (r->value(other).toInt() != 7)
                        s.otherKept = false;
                    ++s.reads;
                    if (!more)
                        return;
                }
            });
        }
        for (int n = 1; n <= kWrites; ++n)
            QVERIFY(AppEnv::registry()->setValue(key, n));
        writing.store(false);
        for (std::thread& t : readers)
            t.join();
        for (const Seen& s : seen) {
            QVERIFY(s.inOrder);
            QVERIFY(s.otherKept);
            QVERIFY(s.reads > 0);
            QCOMPARE(s.last, kWrites);
        }
        QCOMPARE(inFile(key).toInt(), kWrites);
    }

    // A data folder taken (the same one again too, its file written by hand
    // meanwhile): its settings are read afresh.
    void folderTakenReadsItsFile()
    {
        Home home;
        const QString key = QStringLiteral("Lists/BatchRows");
        QVERIFY(AppEnv::registry()->setValue(key, 7));
        QCOMPARE(AppEnv::registry()->value(key).toInt(), 7);
        {
            QFile f(home.registry());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.write("[Lists]\nBatchRows=99\n") > 0);
        }
        AppEnv::setHome(home.dir.path());
        QCOMPARE(AppEnv::registry()->value(key).toInt(), 99);
        Home other;
        QVERIFY(!AppEnv::registry()->contains(key));
        AppEnv::setHome(home.dir.path());
        QCOMPARE(readOnThread(key).toInt(), 99);
    }

    void fileNotThere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("keeps"); // the file can take a setting
        QTest::newRow("missing") << QStringLiteral("missing") << true;
        QTest::newRow("empty") << QStringLiteral("empty") << true;
        QTest::newRow("no settings in it") << QStringLiteral("binary") << true;
        QTest::newRow("a folder in its place") << QStringLiteral("folder") << false;
    }
    // A Registry.ini missing, empty, holding no settings or that cannot be
    // read: every setting reads its default. The clerk's top margin is kept
    // in the file where it can be written, and read back; else he is told
    // once, and the default goes on being read.
    void fileNotThere()
    {
        QFETCH(QString, kind);
        QFETCH(bool, keeps);
        Home home;
        if (kind == QLatin1String("empty") || kind == QLatin1String("binary")) {
            QFile f(home.registry());
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("binary"))
                QVERIFY(f.write(QByteArray("\x00\xff\x01[\x7f=\x00", 7)) == 7);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(home.registry()));
        }
        Ui::ScriptedUi ui;
        QCOMPARE(AppEnv::registry()->value(QStringLiteral("Lists/BatchRows"), 5000).toInt(), 5000);
        QVERIFY(!AppEnv::registry()->contains(kTopMargin));
        QCOMPARE(printOptions(QStringLiteral("3")), QStringLiteral("1"));
        if (keeps) {
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
            QCOMPARE(printOptions(), QStringLiteral("3"));
            QCOMPARE(readOnThread(kTopMargin).toString(), QStringLiteral("3"));
            QCOMPARE(inFile(kTopMargin).toString(), QStringLiteral("3"));
        } else {
            QCOMPARE(ui.messages().size(), 1);
            QVERIFY2(ui.messages().first().startsWith(
                         QStringLiteral("A setting changed here could not be saved in %1")
                             .arg(QDir::toNativeSeparators(home.registry()))),
                     qPrintable(ui.messages().first()));
            QCOMPARE(printOptions(), QStringLiteral("1"));
            QVERIFY(!AppEnv::registry()->contains(kTopMargin));
            QVERIFY(QFileInfo(home.registry()).isDir());
        }
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    tst_StationSettings t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_station_settings.moc"
