// The hand-over file of the online pass program holds the portal password
// only as long as the hand-over needs: the file readable by its owner only,
// the password emptied once the program has had its time to read it (and by
// the program's next start after one that did not end), left in no file of
// the data folder, the rest of the row kept.
#include "TestDb.h"
#include "core/handover/PassHandOver.h"
#include "platform/AppEnv.h"
#include "tst_challan_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString kPassword = QStringLiteral("Pw'secret-4711");

QStringList requestRow()
{
    QStringList values;
    for (int i = 1; i <= 22; ++i)
        values << QStringLiteral("v%1").arg(i);
    values[2] = kPassword;
    return values;
}

bool makeHandOverFile()
{
    QFile f(handover::royaltyDbPath());
    return f.open(QIODevice::WriteOnly) && f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                            | QFile::ReadOther);
}

// Data-folder files whose bytes hold the password.
QStringList filesHolding(const QString& dir)
{
    QStringList found;
    for (const QString& name : QDir(dir).entryList(QDir::Files)) {
        QFile f(QDir(dir).filePath(name));
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(kPassword.toUtf8()))
            found << name;
    }
    return found;
}

} // namespace

class tst_HandOverFile : public QObject {
    Q_OBJECT

private slots:
    void passwordLeftOnlyForTheHandOver()
    {
        qotest::TestHome home;
        AppEnv::registry()->setValue(QStringLiteral("Programs/OnlinePassClearSeconds"), 1);
        QVERIFY(makeHandOverFile());
        QString error;
        QVERIFY2(handover::writeWeightEntry(requestRow(), &error), qPrintable(error));

        // what the program reads, in a file no one else can read
        QCOMPARE(QFileInfo(handover::royaltyDbPath()).permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(qotest::weightEntryRows().value(0).value(2), kPassword);

        // then emptied, the rest of the request kept
        QStringList emptied = requestRow();
        emptied[2].clear();
        QTRY_COMPARE_WITH_TIMEOUT(qotest::weightEntryRows(), QList<QStringList>{emptied}, 5000);
        QCOMPARE(filesHolding(home.path()), QStringList());
    }

    void leftOverEmptiedAtStart()
    {
        qotest::TestHome home;
        AppEnv::registry()->setValue(QStringLiteral("Programs/OnlinePassClearSeconds"), 3600);
        QVERIFY(makeHandOverFile());
        QString error;
        QVERIFY2(handover::writeWeightEntry(requestRow(), &error), qPrintable(error));
        QCOMPARE(filesHolding(home.path()), QStringList{"Royalty.db"});
        // what the program does at its start
        QVERIFY2(handover::clearHandedPassword(&error), qPrintable(error));
        QCOMPARE(qotest::weightEntryRows().value(0).value(2), QString());
        QCOMPARE(qotest::weightEntryRows().value(0).value(17), QStringLiteral("v18"));
        QCOMPARE(filesHolding(home.path()), QStringList());
    }
};

QTEST_MAIN(tst_HandOverFile)
#include "tst_handover_file.moc"
