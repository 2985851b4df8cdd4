// The reader against a pseudo-terminal pair (socat) fed by indicator_sim.
#include "HeldPortOpening.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "weighbridge/serial/MsCommRow.h"
#include "weighbridge/serial/WeightPoller.h"
#include "weighbridge/serial/WeightReader.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <semaphore>
#include <unistd.h>
#include <sys/prctl.h>

namespace {

// A child process that dies with the test, whatever happens to the test.
void tieToParent(QProcess& p)
{
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void stopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

// Two linked pseudo-terminals: what is written to a() comes out of b().
class PtyPair {
public:
    PtyPair() { tieToParent(m_socat); }
    ~PtyPair() { stopProcess(m_socat); }

    bool start()
    {
        if (!m_dir.isValid())
            return false;
        m_socat.start(QStringLiteral("socat"),
                      {QStringLiteral("-d"), QStringLiteral("-d"),
                       QStringLiteral("pty,raw,echo=0,link=%1").arg(a()),
                       QStringLiteral("pty,raw,echo=0,link=%1").arg(b())});
        if (!m_socat.waitForStarted(5000))
            return false;
        return QTest::qWaitFor([&] { return QFileInfo::exists(a()) && QFileInfo::exists(b()); }, 5000)
               && m_socat.state() == QProcess::Running;
    }
    // Names unique to this pair: the serial port's lock file is named after
    // the device's file name.
    QString a() const { return m_dir.filePath(QFileInfo(m_dir.path()).fileName() + QStringLiteral("-a")); }
    QString b() const { return m_dir.filePath(QFileInfo(m_dir.path()).fileName() + QStringLiteral("-b")); }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
};

QString simPath()
{
    return qEnvironmentVariable("QO_BINARY_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/.."))
           + QStringLiteral("/indicator_sim");
}

// Runs the simulator to its end; its exit code, or -1 when it did not end.
int runSim(const QStringList& args, QString* stderrText = nullptr)
{
    QProcess sim;
    tieToParent(sim);
    sim.start(simPath(), args);
    const bool ended = sim.waitForFinished(20000);
    if (stderrText)
        *stderrText = QString::fromLocal8Bit(sim.readAllStandardError());
    if (!ended) {
        stopProcess(sim);
        return -1;
    }
    return sim.exitStatus() == QProcess::NormalExit ? sim.exitCode() : -1;
}

void setPortDevice(int n, const QString& device)
{
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort%1").arg(n), device);
}

// A settings row as the settings window stores it.
MsCommRow settingsRow(const QString& setting, int inputLen, int resultLen, int start, int less, bool reverse)
{
    MsCommRow r = createdRowDefaults();
    r.setting = setting;
    r.InputLen = inputLen;
    r.ResultLen = resultLen;
    r.LblMidStart = start;
    r.LessVal = less;
    r.HypReverce = reverse;
    return r;
}

QString latin1(const QByteArray& b) { return QString::fromLatin1(b); }

// The port is opened on a thread of its own: the reader's first attempt is
// told a moment after its set-up.
bool firstAttemptTold(const WeightReader& r) { return QTest::qWaitFor([&] { return !r.opening(); }, 5000); }
bool opened(const WeightReader& r) { return QTest::qWaitFor([&] { return r.isOpen(); }, 5000); }

// A poller on port 1, the far end of a started pair, with the settings a new
// database starts with and a timer of that interval.
bool startPoller(WeightPoller& poller, PtyPair& pty, int interval)
{
    if (!pty.start())
        return false;
    setPortDevice(1, pty.b());
    ReaderConfig c = ReaderConfig::fromRow(createdRowDefaults());
    c.interval = interval;
    poller.startWith(c);
    return QTest::qWaitFor([&] { return poller.isConnected(); }, 5000);
}

} // namespace

class TestSerialPort : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readings_data();
    void readings();
    void partialFrameWaits();
    void unopenedPort();
    void devicePath();
    void pollerTimer();
    void pollerGate();
    void gateAskedNowAndThen();
    void defaultsAgree();
    void slowLine_data();
    void slowLine();
    void digitsWithoutMarks();
    void quietIndicator();
    void simulatorIsBounded();
    void openedOffTheReadersThread();
    void portThatComesLater();
    void closedWhileOpening();
};

void TestSerialPort::initTestCase()
{
    QVERIFY2(QFileInfo(simPath()).isExecutable(), qPrintable(simPath() + QStringLiteral(" is missing")));
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(), "socat is not installed");
}

void TestSerialPort::readings_data()
{
    QTest::addColumn<MsCommRow>("row");
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QByteArray>("sent"); // what the simulator writes in all
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<qint64>("taken"); // -1: a capture is refused
    QTest::addColumn<QString>("note"); // part of a set-up note, when a setting is refused

    const QByteArray frame = "\x02+012340\r";
    const QStringList signedFrame = {QStringLiteral("--weight"), QStringLiteral("12340"), QStringLiteral("--frame"),
                                     QStringLiteral("\\x02%s%w\\r"), QStringLiteral("--digits"), QStringLiteral("6")};
    auto args = [&](const QStringList& more) { return signedFrame + more; };
    QTest::newRow("normal frame")
        << settingsRow(QStringLiteral("2400,N,8,1"), 10, 7, 3, 1, false) << signedFrame << frame << 1 << latin1(frame)
        << QStringLiteral("012340") << qint64(12340) << QString();
    QTest::newRow("default frame, created row: characters 2 to 6")
        << settingsRow(QStringLiteral("2400,N,8,1"), 10, 5, 2, 0, false)
        << QStringList{QStringLiteral("--weight"), QStringLiteral("8520")} << QByteArray("\x02" "08520\r") << 1
        << QStringLiteral("\x02" "08520\r") << QStringLiteral("08520") << qint64(8520) << QString();
    // Frames without a start mark: the first one may be a tail and is
    // dropped; the one after an end mark is whole.
    QTest::newRow("reversed reading, frames known by their end")
        << settingsRow(QStringLiteral("9600,n,8,1"), 10, 6, 1, 0, true)
        << QStringList{QStringLiteral("--weight"), QStringLiteral("12340"), QStringLiteral("--frame"),
                       QStringLiteral("%r=\\r"), QStringLiteral("--digits"), QStringLiteral("6"),
                       QStringLiteral("--count"), QStringLiteral("2")}
        << QByteArray("043210=\r043210=\r") << 1 << QStringLiteral("043210=\r") << QStringLiteral("012340")
        << qint64(12340) << QString();
    QTest::newRow("a lone frame without a start mark is no reading")
        << settingsRow(QStringLiteral("9600,n,8,1"), 10, 6, 1, 0, true)
        << QStringList{QStringLiteral("--weight"), QStringLiteral("12340"), QStringLiteral("--frame"),
                       QStringLiteral("%r=\\r"), QStringLiteral("--digits"), QStringLiteral("6")}
        << QByteArray("043210=\r") << 1 << QString() << WeightReader::initialWeightText() << qint64(-1) << QString();
    QTest::newRow("a frame as long as the result length is ignored")
        << settingsRow(QStringLiteral("2400,N,8,1"), 10, 5, 1, 0, false)
        << QStringList{QStringLiteral("--weight"), QStringLiteral("340"), QStringLiteral("--digits"), QStringLiteral("3")}
        << QByteArray("\x02" "340\r") << 1 << QStringLiteral("\x02" "340\r") << WeightReader::initialWeightText()
        << qint64(-1) << QString();
    QTest::newRow("start 0 keeps the weight")
        << settingsRow(QStringLiteral("2400,N,8,1"), 10, 5, 0, 0, false) << signedFrame << frame << 1 << latin1(frame)
        << WeightReader::initialWeightText() << qint64(-1) << QString();
    QTest::newRow("less above the result length keeps the weight")
        << settingsRow(QStringLiteral("2400,N,8,1"), 10, 5, 2, 6, false) << signedFrame << frame << 1
        << latin1(frame) << WeightReader::initialWeightText() << qint64(-1) << QString();
    QTest::newRow("three frames in one tick: the newest")
        << settingsRow(QStringLiteral("2400,N,8,1"), 0, 7, 3, 1, false)
        << args({QStringLiteral("--step"), QStringLiteral("20"), QStringLiteral("--count"), QStringLiteral("3")})
        << QByteArray("\x02+012340\r\x02+012360\r\x02+012380\r") << 1 << latin1("\x02+012380\r")
        << QStringLiteral("012380") << qint64(12380) << QString();
    QTest::newRow("InputLen ends a frame that runs on")
        << settingsRow(QStringLiteral("2400,N,8,1"), 8, 7, 3, 1, false)
        << args({QStringLiteral("--step"), QStringLiteral("20"), QStringLiteral("--count"), QStringLiteral("3")})
        << QByteArray("\x02+012340\r\x02+012360\r\x02+012380\r") << 1 << latin1("\x02+012380")
        << QStringLiteral("012380") << qint64(12380) << QString();
    QTest::newRow("stepping weight, ticks after the last frame")
        << settingsRow(QStringLiteral("2400,N,8,1"), 9, 7, 3, 1, false)
        << QStringList{QStringLiteral("--weight"), QStringLiteral("9980"), QStringLiteral("--step"),
                       QStringLiteral("10"), QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--frame"),
                       QStringLiteral("\\x02%s%w\\r"), QStringLiteral("--digits"), QStringLiteral("6")}
        << QByteArray("\x02+009980\r\x02+009990\r\x02+010000\r") << 3 << latin1("\x02+010000\r")
        << QStringLiteral("010000") << qint64(10000) << QString();
    QTest::newRow("fixed noise before the start mark is dropped")
        << settingsRow(QStringLiteral("2400,N,8,1"), 11, 7, 3, 1, false) << args({QStringLiteral("--noise-text"), QStringLiteral("ZZ")})
        << QByteArray("ZZ\x02+012340\r") << 1 << latin1(frame) << QStringLiteral("012340") << qint64(12340) << QString();
    {
        QByteArray noisy;
        QRandomGenerator g(7); // the simulator's noise for --seed 7
        for (int i = 0; i < 4; ++i)
            noisy += char(g.bounded(256));
        noisy += frame;
        QTest::newRow("random noise before the start mark is dropped")
            << settingsRow(QStringLiteral("2400,N,8,1"), 0, 7, 3, 1, false)
            << args({QStringLiteral("--noise"), QStringLiteral("4"), QStringLiteral("--seed"), QStringLiteral("7")})
            << noisy << 1 << latin1(frame) << QStringLiteral("012340") << qint64(12340) << QString();
    }
    QTest::newRow("blank sign")
        << settingsRow(QStringLiteral("2400,N,8,1"), 10, 8, 2, 1, false)
        << QStringList{QStringLiteral("--weight"), QStringLiteral("12340"), QStringLiteral("--frame"),
                       QStringLiteral("\\x02%b%w\\r"), QStringLiteral("--digits"), QStringLiteral("6")}
        << QByteArray("\x02 012340\r") << 1 << latin1("\x02 012340\r") << QStringLiteral(" 012340")
        << qint64(12340) << QString();
    QTest::newRow("negative weight")
        << settingsRow(QStringLiteral("2400,N,8,1"), 10, 7, 2, 0, false)
        << QStringList{QStringLiteral("--weight"), QStringLiteral("-50"), QStringLiteral("--frame"),
                       QStringLiteral("\\x02%s%w\\r"), QStringLiteral("--digits"), QStringLiteral("6")}
        << QByteArray("\x02-000050\r") << 1 << latin1("\x02-000050\r") << QStringLiteral("-000050") << qint64(-50)
        << QString();
    // Settings the line refuses are skipped; the reading goes on.
    QTest::newRow("one and a half stop bits")
        << settingsRow(QStringLiteral("19200,o,8,1.5"), 10, 7, 3, 1, false) << signedFrame << frame << 1
        << latin1(frame) << QStringLiteral("012340") << qint64(12340) << QStringLiteral("1.5 stop bits not supported");
    QTest::newRow("four data bits")
        << settingsRow(QStringLiteral("9600,N,4,1"), 10, 7, 3, 1, false) << signedFrame << frame << 1 << latin1(frame)
        << QStringLiteral("012340") << qint64(12340) << QStringLiteral("4 data bits not supported");
    QTest::newRow("junk settings string")
        << settingsRow(QStringLiteral("fast please"), 10, 7, 3, 1, false) << signedFrame << frame << 1
        << latin1(frame) << QStringLiteral("012340") << qint64(12340) << QStringLiteral("not understood");
}

void TestSerialPort::readings()
{
    QFETCH(MsCommRow, row);
    QFETCH(QStringList, simArgs);
    QFETCH(QByteArray, sent);
    QFETCH(int, ticks);
    QFETCH(QString, raw);
    QFETCH(QString, weight);
    QFETCH(qint64, taken);
    QFETCH(QString, note);

    qotest::TestHome home;
    PtyPair pty;
    QVERIFY(pty.start());
    setPortDevice(1, pty.b());

    WeightReader reader;
    reader.setUp(ReaderConfig::fromRow(row));
    QVERIFY2(opened(reader), qPrintable(reader.setupNotes().join(u'\n')));
    QCOMPARE(reader.deviceName(), pty.b());
    if (!note.isEmpty())
        QVERIFY2(reader.setupNotes().join(u'\n').contains(note), qPrintable(reader.setupNotes().join(u'\n')));

    QString simErr;
    QCOMPARE(runSim(QStringList{QStringLiteral("--device"), pty.a()} + simArgs, &simErr), 0);
    QVERIFY2(QTest::qWaitFor([&] { return reader.bytesWaiting() >= sent.size(); }, 5000), qPrintable(simErr));
    QCOMPARE(reader.bytesWaiting(), qint64(sent.size()));

    for (int i = 0; i < ticks; ++i)
        reader.tick();
    QCOMPARE(reader.rawText(), raw);
    QCOMPARE(reader.weightText(), weight);
    QString why;
    const std::optional<qint64> got = reader.takeWeight(&why);
    QCOMPARE(got.value_or(-1), taken);
    if (!got)
        QCOMPARE(why, WeightReader::noNewWeightText());
}

// A frame cut short by the tick waits for its end; a frame that gives no
// weight leaves the weight shown but no longer lets it be taken.
void TestSerialPort::partialFrameWaits()
{
    qotest::TestHome home;
    PtyPair pty;
    QVERIFY(pty.start());
    setPortDevice(3, pty.b());
    MsCommRow row = createdRowDefaults();
    row.CommPortNo = 3;
    WeightReader reader;
    reader.setUp(ReaderConfig::fromRow(row));
    QVERIFY(opened(reader));

    auto send = [&](const QString& frame, int bytes) {
        const qint64 before = reader.bytesWaiting();
        return runSim({QStringLiteral("--device"), pty.a(), QStringLiteral("--frame"), frame}) == 0 &&
               QTest::qWaitFor([&] { return reader.bytesWaiting() >= before + bytes; }, 5000);
    };
    QVERIFY(send(QStringLiteral("\\x02" "05000\\r"), 7));
    reader.tick();
    QCOMPARE(reader.weightText(), QStringLiteral("05000"));
    QVERIFY(send(QStringLiteral("\\x02" "123"), 4));
    reader.tick();
    QCOMPARE(reader.rawText(), latin1("\x02" "05000\r"));
    QCOMPARE(reader.weightText(), QStringLiteral("05000"));
    QCOMPARE(reader.takeWeight().value_or(-1), qint64(5000));
    QVERIFY(send(QStringLiteral("45\\r"), 3));
    reader.tick();
    QCOMPARE(reader.rawText(), latin1("\x02" "12345\r"));
    QCOMPARE(reader.weightText(), QStringLiteral("12345"));
    QCOMPARE(reader.takeWeight().value_or(-1), qint64(12345));
    // The indicator's next frame says "overload": no weight to take.
    QVERIFY(send(QStringLiteral("\\x02" "OL   \\r"), 7));
    reader.tick();
    QCOMPARE(reader.weightText(), QStringLiteral("12345"));
    QString why;
    QVERIFY(!reader.takeWeight(&why));
    QCOMPARE(why, WeightReader::noNewWeightText());
}

void TestSerialPort::unopenedPort()
{
    qotest::TestHome home;
    QTemporaryDir dir;
    setPortDevice(2, dir.filePath(QStringLiteral("no-such-port")));
    MsCommRow row = createdRowDefaults();
    row.CommPortNo = 2;
    WeightReader reader;
    reader.setUp(ReaderConfig::fromRow(row));
    QVERIFY(firstAttemptTold(reader));
    QVERIFY(!reader.isOpen());
    QVERIFY(!reader.setupNotes().isEmpty());
    reader.tick();
    QCOMPARE(reader.rawText(), QString());
    QCOMPARE(reader.weightText(), QStringLiteral("000000"));
    QCOMPARE(reader.capture(), qint64(0));
    QCOMPARE(reader.bytesWaiting(), qint64(0));
    QVERIFY(!reader.isConnected());
    QString why;
    QVERIFY(!reader.takeWeight(&why));
    QCOMPARE(why, WeightReader::notConnectedText());
}

void TestSerialPort::devicePath()
{
    qotest::TestHome home;
    QCOMPARE(devicePathForPort(1), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(devicePathForPort(4), QStringLiteral("/dev/ttyS3"));
    setPortDevice(1, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(devicePathForPort(1), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(devicePathForPort(2), QStringLiteral("/dev/ttyS1"));
    // Without a row the port keeps the control's defaults and the timer stays off.
    const ReaderConfig none = ReaderConfig::fromRow(std::nullopt);
    QCOMPARE(none.commPort, qint64(1));
    QCOMPARE(none.setting, QStringLiteral("9600,n,8,1"));
    QCOMPARE(none.interval, 0);
    QCOMPARE(none.cut.less, 1);
    QCOMPARE(none.cut.reverse, false);
}

void TestSerialPort::pollerTimer()
{
    qotest::TestHome home;
    PtyPair pty;
    QVERIFY(pty.start());
    setPortDevice(1, pty.b());

    WeightPoller poller;
    ReaderConfig stopped = ReaderConfig::fromRow(createdRowDefaults());
    stopped.interval = 0;
    poller.startWith(stopped);
    QVERIFY(opened(poller.reader()));
    QVERIFY(!poller.isPolling()); // an interval of 0 never reads by itself

    // A tick run by hand still reads.
    QCOMPARE(runSim({QStringLiteral("--device"), pty.a(), QStringLiteral("--weight"), QStringLiteral("777")}), 0);
    QVERIFY(QTest::qWaitFor([&] { return poller.reader().bytesWaiting() >= 7; }, 5000));
    QSignalSpy texts(&poller, &WeightPoller::textsChanged);
    poller.tick();
    QCOMPARE(texts.count(), 1);
    QCOMPARE(texts.at(0).at(1).toString(), QStringLiteral("00777"));
    QCOMPARE(poller.capture(), qint64(777));

    // With an interval the timer reads what arrives.
    ReaderConfig running = stopped;
    running.interval = 10;
    poller.startWith(running);
    QVERIFY(poller.isPolling());
    QVERIFY(opened(poller.reader()));
    texts.clear();
    QCOMPARE(runSim({QStringLiteral("--device"), pty.a(), QStringLiteral("--weight"), QStringLiteral("4560")}), 0);
    QVERIFY(QTest::qWaitFor([&] { return poller.weightText() == QLatin1String("04560"); }, 5000));
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts.last().at(1).toString(), QStringLiteral("04560"));
    poller.stop();
    QVERIFY(!poller.isPolling());
}

void TestSerialPort::pollerGate()
{
    qotest::TestHome home;
    PtyPair pty;
    QVERIFY(pty.start());
    setPortDevice(1, pty.b());

    WeightPoller poller;
    bool online = false;
    poller.setGate([&] { return online; });
    QSignalSpy gate(&poller, &WeightPoller::gateChanged);
    ReaderConfig c = ReaderConfig::fromRow(createdRowDefaults());
    c.interval = 10;
    poller.startWith(c);
    QVERIFY(opened(poller.reader()));
    QCOMPARE(runSim({QStringLiteral("--device"), pty.a(), QStringLiteral("--weight"), QStringLiteral("3210")}), 0);
    QVERIFY(QTest::qWaitFor([&] { return poller.reader().bytesWaiting() >= 7; }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return gate.count() >= 1; }, 5000));
    QCOMPARE(gate.at(0).at(0).toBool(), false);
    // Closed: the data waits unread.
    QCOMPARE(poller.reader().bytesWaiting(), qint64(7));
    QCOMPARE(poller.weightText(), QStringLiteral("000000"));

    online = true;
    QVERIFY(QTest::qWaitFor([&] { return poller.weightText() == QLatin1String("03210"); }, 5000));
    QCOMPARE(gate.count(), 2);
    QCOMPARE(gate.at(1).at(0).toBool(), true);
}

// A slow gate (the internet test) is asked again only after its period,
// however fast the timer ticks.
void TestSerialPort::gateAskedNowAndThen()
{
    qotest::TestHome home;
    WeightPoller poller;
    int asked = 0;
    poller.setGate([&] { ++asked; return true; }, 200);
    ReaderConfig c = ReaderConfig::fromRow(createdRowDefaults());
    c.interval = 10;
    QElapsedTimer t;
    t.start();
    poller.startWith(c);
    QTest::qWait(500);
    poller.stop();
    // Some 50 ticks: the gate was asked once, then once per 200 ms.
    const qint64 most = t.elapsed() / 200 + 2;
    QVERIFY2(asked >= 2 && asked <= most, qPrintable(QStringLiteral("%1 of at most %2").arg(asked).arg(most)));
}

// A new site: the serial settings the first-run setup stores and the
// simulator's default stream give the weight sent.
void TestSerialPort::defaultsAgree()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    PtyPair pty;
    QVERIFY(pty.start());
    setPortDevice(1, pty.b());
    WeightPoller poller;
    poller.start(CnMain());
    QVERIFY(poller.isPolling());
    QVERIFY(opened(poller.reader()));
    QCOMPARE(runSim({QStringLiteral("--device"), pty.a(), QStringLiteral("--weight"), QStringLiteral("8520"),
                     QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--line-speed")}),
             0);
    QVERIFY(QTest::qWaitFor([&] { return poller.weightText() == QLatin1String("08520"); }, 5000));
    QCOMPARE(poller.takeWeight().value_or(-1), qint64(8520));
}

// A line that brings a frame a byte at a time at 2400 baud, or in pieces
// that split frames anywhere, read by timers of 10 and 100 ms: every weight
// shown is one the indicator sent, in the order sent, never a piece of one,
// and a capture at any moment takes the newest.
void TestSerialPort::slowLine_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QStringList>("pacing");
    const QStringList bytewise = {QStringLiteral("--line-speed")};
    const QStringList chunks = {QStringLiteral("--chunk"), QStringLiteral("5"), QStringLiteral("--chunk-pause"),
                                QStringLiteral("4"), QStringLiteral("--seed"), QStringLiteral("11")};
    QTest::newRow("byte by byte at 2400 baud, 10 ms") << 10 << bytewise;
    QTest::newRow("byte by byte at 2400 baud, 100 ms") << 100 << bytewise;
    QTest::newRow("frames split anywhere, 10 ms") << 10 << chunks;
    QTest::newRow("frames split anywhere, 100 ms") << 100 << chunks;
}

void TestSerialPort::slowLine()
{
    QFETCH(int, interval);
    QFETCH(QStringList, pacing);
    qotest::TestHome home;
    PtyPair pty;
    WeightPoller poller;
    QVERIFY(startPoller(poller, pty, interval));
    QList<qint64> shown, taken;
    connect(&poller, &WeightPoller::textsChanged, this, [&](const QString&, const QString& weight) {
        shown << weight.toLongLong();
        taken << poller.takeWeight().value_or(-1);
    });

    // 30 frames, each 10 kg heavier than the one before: 12000 ... 12290.
    QProcess sim;
    tieToParent(sim);
    sim.start(simPath(), QStringList{QStringLiteral("--device"), pty.a(), QStringLiteral("--weight"),
                                     QStringLiteral("12000"), QStringLiteral("--step"), QStringLiteral("10"),
                                     QStringLiteral("--count"), QStringLiteral("30")} +
                             pacing);
    QVERIFY(sim.waitForStarted(5000));
    QVERIFY(QTest::qWaitFor([&] { return sim.state() == QProcess::NotRunning; }, 20000));
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(QTest::qWaitFor([&] { return poller.weightText() == QLatin1String("12290"); }, 5000));

    QVERIFY(shown.size() >= 3); // the reading followed the line
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QVERIFY2(shown[i] >= 12000 && shown[i] <= 12290 && shown[i] % 10 == 0, qPrintable(QString::number(shown[i])));
        QCOMPARE(taken[i], shown[i]);
        if (i > 0)
            QVERIFY(shown[i] > shown[i - 1]);
    }
    QCOMPARE(poller.takeWeight().value_or(-1), qint64(12290));
}

// An indicator that goes quiet with its port still there (the cable out at
// the indicator): the weight turns not current once it is older than the
// setting, and a capture is refused with the reason; frames again, and the
// new weight is current and taken.
void TestSerialPort::quietIndicator()
{
    qotest::TestHome home;
    AppEnv::registry()->setValue(QStringLiteral("Serial/ReadingMaxAgeSeconds"), QStringLiteral("1.5"));
    PtyPair pty;
    WeightPoller poller;
    QVERIFY(startPoller(poller, pty, 50));
    QCOMPARE(poller.reader().config().maxAgeMs, 1500);
    QSignalSpy ages(&poller, &WeightPoller::ageChanged);
    const QStringList line{QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--line-speed")};

    QCOMPARE(runSim(QStringList{QStringLiteral("--device"), pty.a(), QStringLiteral("--weight"), QStringLiteral("15550")}
                    + line),
             0);
    QVERIFY(QTest::qWaitFor([&] { return poller.weightText() == QLatin1String("15550") && poller.isCurrent(); }, 5000));
    QVERIFY(!ages.isEmpty());
    QVERIFY(ages.last().at(1).toBool());
    QVERIFY(ages.last().at(0).toString().startsWith(QStringLiteral("Read ")));

    // Nothing more arrives: within the setting (and a tick) the weight is not current.
    QVERIFY(QTest::qWaitFor([&] { return !poller.isCurrent() && !ages.last().at(1).toBool(); }, 1500 + 2000));
    QVERIFY(poller.isConnected());
    QVERIFY(poller.reader().readingAgeMs() > 1500);
    QCOMPARE(poller.weightText(), QStringLiteral("15550")); // still shown, as not current
    QVERIFY(!ages.last().at(1).toBool());
    QVERIFY2(ages.last().at(0).toString().startsWith(QStringLiteral("Not current: last read ")),
             qPrintable(ages.last().at(0).toString()));
    QString why;
    QVERIFY(!poller.takeWeight(&why));
    QVERIFY2(why.startsWith(QStringLiteral("The weighbridge indicator has sent no weight for ")), qPrintable(why));

    // Frames again.
    QCOMPARE(runSim(QStringList{QStringLiteral("--device"), pty.a(), QStringLiteral("--weight"), QStringLiteral("16660")}
                    + line),
             0);
    QVERIFY(QTest::qWaitFor([&] { return poller.weightText() == QLatin1String("16660") && poller.isCurrent(); }, 5000));
    QVERIFY(ages.last().at(1).toBool());
    QCOMPARE(poller.takeWeight().value_or(-1), qint64(16660));
}

// Digits that run on without a start or end mark are never a weight.
void TestSerialPort::digitsWithoutMarks()
{
    qotest::TestHome home;
    PtyPair pty;
    WeightPoller poller;
    QVERIFY(startPoller(poller, pty, 10));
    QSignalSpy texts(&poller, &WeightPoller::textsChanged);
    QCOMPARE(runSim({QStringLiteral("--device"), pty.a(), QStringLiteral("--weight"), QStringLiteral("12345"),
                     QStringLiteral("--frame"), QStringLiteral("%w"), QStringLiteral("--count"), QStringLiteral("40"),
                     QStringLiteral("--chunk"), QStringLiteral("7")}),
             0);
    QTest::qWait(300); // every byte read by the ticks meanwhile
    QCOMPARE(poller.reader().bytesWaiting(), qint64(0));
    QCOMPARE(texts.count(), 0);
    QCOMPARE(poller.weightText(), WeightReader::initialWeightText());
    QString why;
    QVERIFY(!poller.takeWeight(&why));
    QCOMPARE(why, WeightReader::noNewWeightText());
}

void TestSerialPort::simulatorIsBounded()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.bin"));
    // A plain file takes the frames as well: five stepping frames, then the end.
    QCOMPARE(runSim({QStringLiteral("--device"), file, QStringLiteral("--count"), QStringLiteral("5"),
                     QStringLiteral("--weight"), QStringLiteral("100"), QStringLiteral("--step"), QStringLiteral("-50"),
                     QStringLiteral("--frame"), QStringLiteral("%s%w;"), QStringLiteral("--digits"),
                     QStringLiteral("4")}),
             0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("+0100;+0050;+0000;-0050;-0100;"));
    // A run by time ends by itself.
    QCOMPARE(runSim({QStringLiteral("--device"), file, QStringLiteral("--count"), QStringLiteral("0"),
                     QStringLiteral("--duration"), QStringLiteral("100"), QStringLiteral("--pause"),
                     QStringLiteral("10")}),
             0);
    // Without a bound it refuses to start.
    QCOMPARE(runSim({QStringLiteral("--device"), file, QStringLiteral("--count"), QStringLiteral("0")}), 2);
    QCOMPARE(runSim({QStringLiteral("--count"), QStringLiteral("1")}), 2);
    QCOMPARE(runSim({QStringLiteral("--device"), file, QStringLiteral("--frame"), QStringLiteral("\\xZZ")}), 2);
}

// The port is opened on a thread of its own, never the reader's; the weight
// still reads, frames brought at the line's speed.
void TestSerialPort::openedOffTheReadersThread()
{
    qotest::TestHome home;
    QList<QThread*> openedOn;
    QMutex lock;
    WeightReader::setOpeningObserver([&](const QString&) {
        const QMutexLocker hold(&lock);
        openedOn << QThread::currentThread();
    });
    PtyPair pty;
    WeightPoller poller;
    QSignalSpy connected(&poller, &WeightPoller::connectedChanged);
    QVERIFY(startPoller(poller, pty, 50));
    WeightReader::setOpeningObserver({});
    {
        const QMutexLocker hold(&lock);
        QCOMPARE(openedOn.size(), 1);
        QVERIFY(openedOn.first() != QThread::currentThread());
    }
    // Told once, as it opened: no "not connected" before.
    QCOMPARE(connected.count(), 1);
    QCOMPARE(connected.at(0).at(0).toBool(), true);
    QCOMPARE(runSim({QStringLiteral("--device"), pty.a(), QStringLiteral("--weight"), QStringLiteral("24680"),
                     QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--line-speed")}),
             0);
    QVERIFY(QTest::qWaitFor([&] { return poller.weightText() == QLatin1String("24680"); }, 5000));
    QCOMPARE(poller.takeWeight().value_or(-1), qint64(24680));
}

// An indicator whose device is not there when the window opens (its adapter
// plugged in later) is found by itself once it comes, and its weight read.
void TestSerialPort::portThatComesLater()
{
    qotest::TestHome home;
    PtyPair pty;
    setPortDevice(1, pty.b()); // not there yet
    WeightPoller poller;
    QSignalSpy connected(&poller, &WeightPoller::connectedChanged);
    ReaderConfig c = ReaderConfig::fromRow(createdRowDefaults());
    c.interval = 50;
    poller.startWith(c);
    QVERIFY(firstAttemptTold(poller.reader()));
    QVERIFY(!poller.isConnected());
    QVERIFY(poller.reader().setupNotes().join(u'\n').contains(QStringLiteral("not opened")));
    QCOMPARE(connected.count(), 1);
    QCOMPARE(connected.at(0).at(0).toBool(), false);

    QVERIFY(pty.start());
    QVERIFY(QTest::qWaitFor([&] { return poller.isConnected(); }, WeightReader::ReopenMs + 3000));
    QCOMPARE(connected.count(), 2);
    QCOMPARE(connected.at(1).at(0).toBool(), true);
    QCOMPARE(runSim({QStringLiteral("--device"), pty.a(), QStringLiteral("--weight"), QStringLiteral("13570"),
                     QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--line-speed")}),
             0);
    QVERIFY(QTest::qWaitFor([&] { return poller.weightText() == QLatin1String("13570"); }, 5000));
    QCOMPARE(poller.takeWeight().value_or(-1), qint64(13570));
}

// The poller (its window) goes while its port is being opened: nothing it
// owned is touched after, the port is let go once the opening ends, and the
// next reader of the device opens it and reads. A pseudo-terminal of the
// test's own, no child program, so that ThreadSanitizer reads it whole.
void TestSerialPort::closedWhileOpening()
{
    qotest::TestHome home;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    const auto closeMaster = qScopeGuard([&] { ::close(master); });
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    const QString device = QString::fromLocal8Bit(::ptsname(master));
    setPortDevice(1, device);

    qotest::HeldPortOpening held;
    std::binary_semaphore& arrived = held.arrived;
    std::binary_semaphore& goOn = held.goOn;
    ReaderConfig c = ReaderConfig::fromRow(createdRowDefaults());
    c.interval = 10;
    {
        auto poller = std::make_unique<WeightPoller>();
        QSignalSpy connected(poller.get(), &WeightPoller::connectedChanged);
        poller->startWith(c);
        QVERIFY(arrived.try_acquire_for(std::chrono::seconds(10)));
        QVERIFY(poller->reader().opening());
        poller.reset(); // the window closes: nothing waits for the port
        goOn.release();
    }
    // A reader closed at once, again and again, its thread at any step.
    for (int i = 0; i < 20; ++i) {
        WeightReader r;
        r.setUp(c);
        if (i % 2)
            QCoreApplication::processEvents();
    }
    WeightPoller next;
    next.startWith(c);
    QVERIFY(QTest::qWaitFor([&] { return next.isConnected(); }, 5000));
    const QByteArray frame("\x02" "04321\r");
    QCOMPARE(::write(master, frame.constData(), size_t(frame.size())), ssize_t(frame.size()));
    QVERIFY(QTest::qWaitFor([&] { return next.weightText() == QLatin1String("04321"); }, 5000));
}

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serial_port.moc"
