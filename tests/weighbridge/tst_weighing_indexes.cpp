// Every statement on RoyaltyPass that the weighbridge windows run when they
// open, when a box is left, on navigation and on a save is served by an
// index on both engines: recorded as the windows and their rules run it, then
// judged by the engine's own plan with the same values. A year of a million
// weighings costs these statements what a year of ten costs. So on a
// database made before, once the login has brought its indexes up to date.
#include "OlderSite.h"
#include "QueryPlans.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/Upgrades.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/EntryKeys.h"
#include "core/routines/NextNumber.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "tst_challan_fixture.h"
#include "weighbridge/challan/ChallanLookups.h"
#include "weighbridge/challan/ChallanNumbering.h"
#include "weighbridge/challan/ChallanSave.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"
#include "weighbridge/common/PassFilters.h"
#include "weighbridge/inward/InwardRules.h"
#include "weighbridge/inward/frmNewProduction.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>

class TestWeighingIndexes : public QObject {
    Q_OBJECT
private slots:
    void servedByIndexes_data();
    void servedByIndexes();
};

void TestWeighingIndexes::servedByIndexes_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("madeBefore");
    for (const auto& [name, engine] : qotest::engines()) {
        QTest::newRow(name) << int(engine) << false;
        QTest::addRow("%s, made before", name) << int(engine) << true;
    }
}

void TestWeighingIndexes::servedByIndexes()
{
    QO_ENGINE_DB(db);
    QFETCH(bool, madeBefore);
    bool ok = false;
    if (madeBefore) {
        // The serials' values indexed as an older version did; the login's
        // upgrade brings them up to date.
        QVERIFY2(qotest::makeFormerNumberIndexes(CnYear()), qPrintable(CnYear().errorText()));
        SchemaUpgrade up;
        UpgradeIndexes(up, CnYear(), CnMain());
        QVERIFY(up.gaps().isEmpty());
    }
    QVERIFY(qotest::seedMasters());
    QTemporaryDir none;
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), none.filePath(QStringLiteral("no-port")));
    for (int i = 1; i <= 3; ++i) {
        qotest::PastRow p{i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2024, 5, i)};
        p.passNo = QString::number(40 + i);
        p.sspRange = QStringLiteral("SURAT");
        p.sspNo = QString::number(100 + i);
        p.rate = 450;
        QVERIFY(qotest::insertPast(p));
    }
    Ui::ScriptedUi ui;
    Connection& y = CnYear();
    std::map<QString, QVariantList> seen;
    y.setStatementObserver([&](const QString& sql, const QVariantList& values) {
        // Inserts read nothing; "WHERE 1 = 0" (the write lock taken before a
        // key is read) touches no row.
        if (sql.contains(QLatin1String("RoyaltyPass"), Qt::CaseInsensitive) &&
            !sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) &&
            !sql.contains(QLatin1String("WHERE 1 = 0")))
            seen.emplace(sql, values);
    });

    // The windows opened, and walked through with the navigation buttons.
    {
        frmChallanEntryTerminal w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        for (QPushButton* b : {w.cmdFirst, w.cmdNext, w.cmdPrev, w.cmdLast})
            if (b->isEnabled())
                b->click();
    }
    {
        frmNewProduction w;
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.load();
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
    }
    // What leaving the boxes looks up, on both kinds of weighing.
    QVERIFY(challan::lastChallanOfTruck(y, challan::MasterJoin::server(), QStringLiteral("gj01ab1234"), &ok));
    QVERIFY(challan::lastChallanOfParty(y, 11, &ok));
    QVERIFY(challan::ratesFromWeighings(y, 11, 21, &ok));
    const challan::ChallanNumbering numbers(y);
    QCOMPARE(numbers.nextPassNo(10, QStringLiteral("online")), QStringLiteral("44"));
    QCOMPARE(numbers.nextSspNo(QStringLiteral("surat")), QStringLiteral("104"));
    inward::lastPassOfTruck(y, QStringLiteral("GJ05XY7777"), &ok);
    inward::lastKmOfParty(y, 11, &ok);
    const inward::InwardNumbering inwardNumbers(y);
    inwardNumbers.nextPassNo(51);
    inwardNumbers.nextSspNo(QStringLiteral("SSP-A"));
    // A save as the window's Save runs it: serial, duplicate check, insert
    // with its keys, the newest challan shown again, then an edit of it.
    const SqlCond year = passes::yearFilter(QStringLiteral("RCHL"), ls().YearCode);
    challan::ChallanRow row;
    row.date = QDate(2024, 6, 1);
    row.vehicalNo = QStringLiteral("GJ01AB1234");
    row.partyMid = 11;
    row.plantMid = 10;
    row.imid = 21;
    row.yearId = ls().YearCode;
    row.srno = numbers.nextSerial(ls().YearCode);
    QCOMPARE(row.srno, QStringLiteral("000004"));
    QVERIFY(!ClsEntry().CheckDuplicate(QStringLiteral("RoyaltyPass"), year && passes::sameSerialElsewhere(y, 0, row.srno),
                                       QStringLiteral("No."), nullptr, &y));
    QVERIFY(y.BeginTrans());
    const challan::SaveOutcome out = challan::insertChallan(y, row);
    QVERIFY(out.ok);
    QVERIFY(challan::updateChallan(y, out.id, row).ok);
    QVERIFY(y.CommitTrans());
    Recordset shown;
    QVERIFY(shown.open(y, entry::newestRecord(y, QStringLiteral("RoyaltyPass"), QStringLiteral("Id"), year)));
    QCOMPARE(shown.text(QStringLiteral("Id")), QString::number(out.id));
    y.setStatementObserver({});
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join(u'\n')));

    QVERIFY(seen.size() >= 15);
    QStringList problems;
    for (const auto& [sql, values] : seen) {
        const QString p = qotest::planProblem(y, QStringLiteral("RoyaltyPass"), sql, values);
        if (!p.isEmpty())
            problems << sql + QStringLiteral("\n  ") + p;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n\n"))));
}

QTEST_MAIN(TestWeighingIndexes)
#include "tst_weighing_indexes.moc"
