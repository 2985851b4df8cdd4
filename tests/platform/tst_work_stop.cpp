// A work's stop between the work's commits and the program's end, raced on
// two threads for many rounds: the end's look at the commit and its cut are
// one step against a commit's start, so the cut never falls on a commit
// that is out, and once the cut is decided no commit begins. A work that
// commits in parts, and one that does not (whose stop is refused once its
// first commit has begun, so that the end waits for its commits and cuts
// between two of them).
#include "platform/WorkStop.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

// A few microseconds of a thread's own, without a call the sanitizers see.
void busy(int turns)
{
    for (int i = 0; i < turns; ++i)
        asm volatile("" ::: "memory");
}

} // namespace

class tst_WorkStop : public QObject {
    Q_OBJECT

private slots:
    void endsCutNeverFallsOnACommit_data()
    {
        QTest::addColumn<bool>("inParts");
        QTest::newRow("a work that commits once") << false;
        QTest::newRow("a work in parts") << true;
    }
    void endsCutNeverFallsOnACommit()
    {
        QFETCH(bool, inParts);
        constexpr int kRounds = 2000;
        int cutOnACommit = 0, begunAfterTheCut = 0, commitsBefore = 0;
        for (int round = 0; round < kRounds; ++round) {
            WorkStop stop;
            if (inParts)
                stop.commitInParts();
            std::atomic_bool cutDone{false};
            std::atomic_int cutWhileOut{0};
            // The work's connection: its cut looks whether a commit is out.
            int connection = 0;
            stop.reach(&connection, {}, [&] {
                if (stop.commitOut())
                    ++cutWhileOut;
                cutDone = true;
            });
            std::atomic_int begun{0}, afterCut{0};
            std::thread work([&] {
                // Commits one right after another, each a few microseconds
                // long, until the stop refuses the next: the end finds no
                // commit out only in the moment between two.
                for (int i = 0; i < 100000; ++i) {
                    if (!stop.commitStarts())
                        return;
                    if (cutDone)
                        ++afterCut;
                    ++begun;
                    busy(100 + round % 400);
                    stop.commitEnded();
                }
            });
            // The program's end, a moment into the work: it asks the stop,
            // then cuts once no commit is out, looking again until then.
            busy((round * 37) % 3000);
            stop.ask();
            while (!stop.cutUnlessCommitting())
                std::this_thread::yield();
            work.join();
            cutOnACommit += cutWhileOut;
            begunAfterTheCut += afterCut;
            commitsBefore += begun;
        }
        qInfo("%d rounds, %d commits begun before the cut; %d cuts on a commit out, %d commits begun after the cut",
              kRounds, commitsBefore, cutOnACommit, begunAfterTheCut);
        QCOMPARE(cutOnACommit, 0);
        QCOMPARE(begunAfterTheCut, 0);
        QVERIFY(commitsBefore > 0);
    }

    // The cut is refused while a commit is out and done once it has ended;
    // the commit asked for after it is refused, and the stop is asked.
    void endWaitsForTheCommitOut()
    {
        WorkStop stop;
        int connection = 0, cuts = 0;
        stop.reach(&connection, {}, [&] { ++cuts; });
        QVERIFY(stop.commitStarts());
        QVERIFY(!stop.ask()); // a work that does not commit in parts: too late
        QVERIFY(!stop.cutUnlessCommitting());
        QCOMPARE(cuts, 0);
        stop.commitEnded();
        QVERIFY(!stop.asked());
        QVERIFY(stop.cutUnlessCommitting());
        QCOMPARE(cuts, 1);
        QVERIFY(stop.asked());
        QVERIFY(!stop.commitStarts());
        QVERIFY(!stop.commitOut());
    }
};

QTEST_MAIN(tst_WorkStop)
#include "tst_work_stop.moc"
