// An answer asked once and kept for a while (the internet check before
// every Detail and every tick of the weighbridge timer), and the internet
// check's own use of it.
#include "platform/AppEnv.h"
#include "platform/KeptAnswer.h"

#include <QTest>

class tst_kept_answer : public QObject {
    Q_OBJECT

private slots:
    void askedOnceWithinTheKeepTime()
    {
        int asked = 0;
        bool online = true;
        qint64 now = 1000;
        KeptAnswer a([&] { ++asked; return online; }, 3000, [&] { return now; });
        QVERIFY(a.value());
        online = false;
        now += 2999;
        QVERIFY(a.value()); // still the kept answer
        QCOMPARE(asked, 1);
        now += 1;
        QVERIFY(!a.value()); // kept long enough: asked again
        QCOMPARE(asked, 2);
        online = true;
        a.forget();
        QVERIFY(a.value());
        QCOMPARE(asked, 3);
    }

    // A forced answer counts at once, whatever answer is kept.
    void forcedAnswerCountsAtOnce()
    {
        AppEnv::forceInternet(false);
        QVERIFY(!AppEnv::internetConnected());
        AppEnv::forceInternet(true);
        QVERIFY(AppEnv::internetConnected());
        AppEnv::forceInternet(std::nullopt);
    }
};

QTEST_MAIN(tst_kept_answer)
#include "tst_kept_answer.moc"
