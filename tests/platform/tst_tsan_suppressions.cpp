// What ThreadSanitizer's suppressions (tests/support/tsan.supp) leave out,
// shown on races made on purpose: each case runs this program again on its
// own (QO_TSAN_CASE names the case) with the suppressions file, and without
// it, and counts the reports it prints. A race of the program's own code is
// reported with the file, whoever calls that code: a direct or same-thread
// QMetaObject::invokeMethod, a queued call's body, a slot Qt calls, a thread
// that has asked for the local time. A queued call's hand-over of what it
// carries (moved into the call on the posting thread inside Qt's template,
// run and freed on the other behind the lock of Qt's event queue, which the
// sanitizer does not see) is not. What the call's values point to, filled
// by the posting thread before the call, is reported: the program hands
// such memory over through what the sanitizer sees (an atomic, a lock of
// its own). The file's blind spot is shown as well: a copy that Qt's own
// code makes of the program's memory (called_from_lib) is not seen.
//
// Child programs: QProcess starts its child with clone(CLONE_VM|CLONE_VFORK),
// which the sanitizer misreads, reporting a sound hand-over between two
// threads made beside it, with the file or without; the tests' own helper
// (ChildProgram.h: a plain fork and exec) gives no such report, and hides
// no race made beside it.
//
// Meaningful only in a build with -fsanitize=thread (build-tsan, see
// docs/developing.md): elsewhere it skips itself.
#include "ChildProgram.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <array>
#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define QO_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QO_UNDER_TSAN 1
#endif
#endif

namespace {

// What the races are made on.
int g_counter = 0;
char g_buffer[64];

constexpr int kCalls = 400;

// The calls queued to `target` run until `handled` reaches `count`.
void runUntil(const std::atomic_int& handled, int count)
{
    while (handled.load() < count)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A thread counts while this thread calls the program's code through
// invokeMethod directly (`type` Direct; Auto on an object of this thread).
int directCall(Qt::ConnectionType type)
{
    QObject target;
    std::thread counting([] {
        for (int i = 0; i < 200000; ++i)
            ++g_counter;
    });
    for (int i = 0; i < 2000; ++i)
        QMetaObject::invokeMethod(
            &target, [] { ++g_counter; }, type);
    counting.join();
    return 0;
}

// Calls queued from a thread to this one, each carrying a text, numbers
// and a list: the hand-over of the call alone (`contents`: the call also
// carries a list filled on the posting thread before the call, which this
// thread reads).
int queuedHandOver(bool contents)
{
    QObject target;
    std::atomic_int handled{0};
    QString last;
    std::thread posting([&] {
        for (int i = 0; i < kCalls; ++i) {
            const QString text = QStringLiteral("row %1").arg(i);
            const std::array<int, 8> digits{i, i + 1, i + 2, i + 3, i + 4, i + 5, i + 6, i + 7};
            std::vector<int> filled;
            if (contents)
                filled.assign(8, i);
            QMetaObject::invokeMethod(
                &target,
                [&last, &handled, text, digits, i, filled = std::move(filled)] {
                    last = text + QString::number(digits[3] + i) + QString::number(filled.empty() ? 0 : filled[3]);
                    ++handled;
                },
                Qt::QueuedConnection);
        }
    });
    runUntil(handled, kCalls);
    posting.join();
    return last.isEmpty() ? 1 : 0;
}

// Calls queued from a thread to this one whose body counts, while that
// thread goes on counting: a race in the code a queued call runs.
int raceInAQueuedCall()
{
    QObject target;
    std::atomic_int handled{0};
    std::thread posting([&] {
        for (int i = 0; i < kCalls; ++i)
            QMetaObject::invokeMethod(
                &target,
                [&handled] {
                    ++g_counter;
                    ++handled;
                },
                Qt::QueuedConnection);
        for (int i = 0; i < 200000; ++i)
            ++g_counter;
    });
    runUntil(handled, kCalls);
    posting.join();
    return 0;
}

// A slot Qt calls (a timer's) counts while a thread counts.
int slotQtCalls()
{
    std::atomic_bool counting{true};
    std::thread other([&] {
        while (counting)
            ++g_counter;
    });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++g_counter;
        ++ticks;
    });
    timer.start(1);
    while (ticks < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    counting = false;
    other.join();
    return 0;
}

// Two threads ask for the local time (glibc reads its time zone on the
// first, under a lock of its own) and count.
int localTimeAndACount()
{
    const auto work = [] {
        for (int i = 0; i < 2000; ++i) {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            g_counter += local.tm_sec >= 0 ? 1 : 0;
        }
    };
    std::thread other(work);
    work();
    other.join();
    return QDateTime::currentDateTime().isValid() ? 0 : 1;
}

// Qt's own code copies the program's memory (a memcpy inside Qt) while a
// thread writes it.
int copyInsideQt()
{
    std::atomic_bool writing{true};
    std::thread writer([&] {
        for (int i = 0; writing; ++i)
            g_buffer[i % int(sizeof g_buffer)] = char('a' + i % 26);
    });
    qsizetype total = 0;
    for (int i = 0; i < 20000; ++i)
        total += QByteArray(g_buffer, sizeof g_buffer).size();
    writing = false;
    writer.join();
    return total > 0 ? 0 : 1;
}

// Two threads hand an array to each other through an atomic turn, and a
// child program ("true") is started in each turn of this one: by QProcess,
// or by the tests' helper. `race`: a third thread counts meanwhile, as this
// one does, unguarded.
int handOverBesideAChild(bool byQProcess, bool race)
{
    constexpr int kRounds = 10;
    static int handed[64];
    std::atomic_int turn{0};
    std::atomic_bool counting{race};
    std::thread counter([&] {
        while (counting)
            ++g_counter;
    });
    std::thread other([&] {
        for (int round = 0; round < kRounds; ++round) {
            while (turn.load(std::memory_order_acquire) != 2 * round + 1)
                std::this_thread::yield();
            for (int& v : handed)
                ++v;
            turn.store(2 * round + 2, std::memory_order_release);
        }
    });
    bool started = true;
    for (int round = 0; round < kRounds; ++round) {
        while (turn.load(std::memory_order_acquire) != 2 * round)
            std::this_thread::yield();
        for (int& v : handed)
            ++v;
        if (race)
            ++g_counter;
        if (byQProcess) {
            QProcess child;
            child.start(QStringLiteral("true"), {});
            started = child.waitForFinished() && started;
        } else {
            started = qotest::runChild(QStringLiteral("true"), {}).ok() && started;
        }
        turn.store(2 * round + 1, std::memory_order_release);
    }
    other.join();
    counting = false;
    counter.join();
    return started && handed[0] == 2 * kRounds ? 0 : 1;
}

int runCase(const QByteArray& name)
{
    if (name == "direct")
        return directCall(Qt::DirectConnection);
    if (name == "same-thread")
        return directCall(Qt::AutoConnection);
    if (name == "queued-hand-over")
        return queuedHandOver(false);
    if (name == "queued-contents")
        return queuedHandOver(true);
    if (name == "queued-race")
        return raceInAQueuedCall();
    if (name == "slot")
        return slotQtCalls();
    if (name == "local-time")
        return localTimeAndACount();
    if (name == "copy-inside-qt")
        return copyInsideQt();
    if (name == "qprocess-child")
        return handOverBesideAChild(true, false);
    if (name == "tests-child")
        return handOverBesideAChild(false, false);
    if (name == "tests-child-race")
        return handOverBesideAChild(false, true);
    return 2;
}

// The reports a case prints, run with the suppressions file or without.
int reportsOf(const QString& name, bool withFile, QString* output)
{
    const QString file = qEnvironmentVariable("QO_SOURCE_DIR") + QStringLiteral("/tests/support/tsan.supp");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QO_TSAN_CASE"), name);
    env.insert(QStringLiteral("TSAN_OPTIONS"), (withFile ? QStringLiteral("suppressions=%1 ").arg(file) : QString())
                                                   + QStringLiteral("history_size=7 exitcode=0 die_after_fork=0"));
    qotest::ChildOptions options(300000);
    options.environment = env;
    options.mergeErrors = true;
    const qotest::ChildRun run = qotest::runChild(QCoreApplication::applicationFilePath(), {}, options);
    if (!run.ok()) {
        *output = QStringLiteral("the case did not end well: ") + run.why + QString::fromLocal8Bit(run.output);
        return -1;
    }
    *output = QString::fromLocal8Bit(run.output);
    return int(output->count(QStringLiteral("WARNING: ThreadSanitizer:")));
}

} // namespace

class tst_TsanSuppressions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifndef QO_UNDER_TSAN
        QSKIP("not built with -fsanitize=thread");
#endif
        if (qEnvironmentVariableIsEmpty("QO_SOURCE_DIR"))
            QSKIP("QO_SOURCE_DIR (the tree, as CTest sets it) names no tree");
    }

    // Each case: whether its race is reported with the file, and without.
    void aRaceOfTheProgramIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("reportedWithTheFile");
        QTest::addColumn<bool>("reportedWithout");
        QTest::newRow("a direct invokeMethod") << QStringLiteral("direct") << true << true;
        QTest::newRow("a same-thread invokeMethod") << QStringLiteral("same-thread") << true << true;
        QTest::newRow("the body of a queued call") << QStringLiteral("queued-race") << true << true;
        QTest::newRow("a slot Qt calls") << QStringLiteral("slot") << true << true;
        QTest::newRow("threads that read the local time") << QStringLiteral("local-time") << true << true;
        QTest::newRow("a queued call's hand-over") << QStringLiteral("queued-hand-over") << false << true;
        QTest::newRow("what a queued call points to, filled before it")
            << QStringLiteral("queued-contents") << true << true;
        QTest::newRow("Qt's own copy of the program's memory") << QStringLiteral("copy-inside-qt") << false << true;
        // Not races: the sanitizer's misreading of QProcess's child, which
        // the tests' helpers do not start their programs by.
        QTest::newRow("a hand-over beside a child QProcess starts") << QStringLiteral("qprocess-child") << true << true;
        QTest::newRow("a hand-over beside a child the tests start") << QStringLiteral("tests-child") << false << false;
        QTest::newRow("a race beside a child the tests start") << QStringLiteral("tests-child-race") << true << true;
    }
    void aRaceOfTheProgramIsReported()
    {
        QFETCH(QString, name);
        QFETCH(bool, reportedWithTheFile);
        QFETCH(bool, reportedWithout);
        // The sanitizer sees a race only when the two accesses fall within
        // its history of each other, which a busy machine can spread apart:
        // a case whose race is to be seen is run again, up to three times,
        // before its silence counts. A report where none is to be seen
        // fails at once.
        QString with, without;
        const auto reports = [&name](bool withFile, bool expected, QString* output) {
            int count = reportsOf(name, withFile, output);
            for (int again = 0; again < 2 && expected && count == 0; ++again)
                count = reportsOf(name, withFile, output);
            return count;
        };
        const int withFile = reports(true, reportedWithTheFile, &with);
        const int withoutFile = reports(false, reportedWithout, &without);
        qInfo("%s: %d reports with the file, %d without", qPrintable(name), withFile, withoutFile);
        QVERIFY2(withFile >= 0, qPrintable(with));
        QVERIFY2(withoutFile >= 0, qPrintable(without));
        QVERIFY2((withFile > 0) == reportedWithTheFile, qPrintable(with));
        QVERIFY2((withoutFile > 0) == reportedWithout, qPrintable(without));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("QO_TSAN_CASE"))
        return runCase(qgetenv("QO_TSAN_CASE"));
    tst_TsanSuppressions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tsan_suppressions.moc"
