// The shared data-access routines on both engines: look-ups, lists, keys
// (with two stations saving at once), existence tests, the delete and lock
// checks, rights, the internet test, the GST summary and the remembered
// remarks.
#include "RoutineTables.h"
#include "TestDb.h"

#include "billing/ledger/BillAdjustments.h"
#include "billing/tax/GstSummary.h"
#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/Remarks.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QListWidget>
#include <QSet>
#include <QThread>
#include <QTest>

using qotest::TestDb;

// Declares `db` in the scope of the test that uses it, so it can't be wrapped in a block of its
// own. It stands first in the test, because QVERIFY2 leaves the function when the tables can't be
// made.
#define ROUTINE_DB(db)                                                                        \
    QO_ENGINE_DB(db);                                                                         \
    QVERIFY2(qotest::ensureRoutineTables(db.main()), qPrintable(db.main().errorText()))

// Qt Test calls a slot's `_data` partner first and then runs the slot once for each row it added.
// The slots without a partner, internetCheck and gstSummaryRules, open no database and run once.
class TestRoutines : public QObject {
    Q_OBJECT
private slots:
    void lookupValue_data() { QO_ENGINE_DATA(); }
    void lookupValue();
    void decimalsInTheDatabase_data() { QO_ENGINE_DATA(); }
    void decimalsInTheDatabase();
    void fillList_data() { QO_ENGINE_DATA(); }
    void fillList();
    void getNextNumber_data() { QO_ENGINE_DATA(); }
    void getNextNumber();
    void collisionIsRetried_data();
    void collisionIsRetried();
    void failedInsertIsNotRetried_data() { QO_ENGINE_DATA(); }
    void failedInsertIsNotRetried();
    void twoStationsNeverShareAKey_data() { QO_ENGINE_DATA(); }
    void twoStationsNeverShareAKey();
    void tableAndFieldExist_data() { QO_ENGINE_DATA(); }
    void tableAndFieldExist();
    void findFieldValue_data() { QO_ENGINE_DATA(); }
    void findFieldValue();
    void usedInTable_data() { QO_ENGINE_DATA(); }
    void usedInTable();
    void dataLocked_data();
    void dataLocked();
    void internetCheck();
    void userRights_data() { QO_ENGINE_DATA(); }
    void userRights();
    void moduleId_data() { QO_ENGINE_DATA(); }
    void moduleId();
    void gstSummaryRules();
    void gstSummaryFromMaster_data() { QO_ENGINE_DATA(); }
    void gstSummaryFromMaster();
    void moduleRemarks_data() { QO_ENGINE_DATA(); }
    void moduleRemarks();
    void reverseBillAdjustments_data() { QO_ENGINE_DATA(); }
    void reverseBillAdjustments();
};

void TestRoutines::lookupValue()
{
    ROUTINE_DB(db);
    Connection& c = db.main();
    QVERIFY(c.exec("INSERT INTO tstKeys (Id, Name) VALUES (5, 'Abc Ltd'), (6, NULL)"));
    // The "<not read>" text stands in for a failed read. Without it a failure could pass for the
    // "" that a missing row or a Null gives.
    QCOMPARE(LookupValue(c, "tstKeys", "Name", "Id = ?", {5}).value_or(QStringLiteral("<not read>")), QStringLiteral("Abc Ltd"));
    // No row and a Null value both give "".
    QCOMPARE(LookupValue(c, "tstKeys", "Name", "Id = ?", {99}).value_or(QStringLiteral("<not read>")), QString());
    QCOMPARE(LookupValue(c, "tstKeys", "Name", "Id = ?", {6}).value_or(QStringLiteral("<not read>")), QString());
    // A key by name, without regard to case; a typed quote is only a value.
    QCOMPARE(LookupValue(c, "tstKeys", "Id", c.dialect().ciEquals("Name"), {"ABC LTD"}).value_or(QStringLiteral("<not read>")), QStringLiteral("5"));
    // Were this text joined into the SQL, the OR would hold for each row and a key would come
    // back. Bound as a value, it is just a name nobody has.
    QCOMPARE(LookupValue(c, "tstKeys", "Id", c.dialect().ciEquals("Name"), {"x' OR '1'='1"}).value_or(QStringLiteral("<not read>")), QString());
    // A failing query gives nothing (never "") and leaves the error on the connection.
    QVERIFY(!LookupValue(c, "tstKeys", "NoSuchColumn", "Id = ?", {5}).has_value());
    QVERIFY(!c.errorText().isEmpty());
}

void TestRoutines::decimalsInTheDatabase()
{
    ROUTINE_DB(db);
    Connection& c = db.main();
    // Worked out in Decimal from end to end and rounded only where it is stored, so the row
    // receives 26.26.
    const Decimal tax = ValDec("1050.21") * ValDec("2.5") / Decimal(100); // 26.25525
    QVERIFY(c.exec("INSERT INTO tstKeys (Id, Amount) VALUES (1, ?), (2, ?)",
                   {tax.round(2).toVariant(), ValDec("0.1").toVariant()}));
    // Compared as Decimal and not as text, because the engines may write the same number
    // differently.
    QCOMPARE(Decimal::fromText(LookupValue(c, "tstKeys", "Amount", "Id = ?", {1}).value_or(QStringLiteral("<not read>"))), ValDec("26.26"));
    // A bound decimal compares as a number, also against a computed value.
    QCOMPARE(LookupValue(c, "tstKeys", "COUNT(*)", "Amount > ?", {ValDec("26.259").toVariant()}).value_or(QStringLiteral("<not read>")), QStringLiteral("1"));
    // 26.26 + 0.10 = 26.36. The second row holds 0.1, which binary floating point can't hold
    // exactly.
    QCOMPARE(Decimal::fromVariant(c.scalar("SELECT SUM(Amount) FROM tstKeys")), ValDec("26.36"));
    // The condition doesn't depend on the row: 26.36 > 26.35 holds for both, so the count is 2.
    // SQLite gives a computed value no column type, so a parameter bound as text would rank above
    // any number and the count would be 0.
    QCOMPARE(LookupValue(c, "tstKeys", "COUNT(*)", "(SELECT SUM(Amount) FROM tstKeys) > ?",
                         {ValDec("26.35").toVariant()}).value_or(QStringLiteral("<not read>")),
             QStringLiteral("2"));
}

void TestRoutines::fillList()
{
    ROUTINE_DB(db);
    Connection& c = db.main();
    QVERIFY(c.exec("INSERT INTO tstKeys (Id, Name) VALUES (1, 'Zeta'), (2, 'Alpha'), (3, NULL)"));
    QComboBox combo;
    // Left in on purpose: the count of 3 below holds only if FillList empties the list before it
    // fills it.
    combo.addItem("stale");
    QVERIFY(FillList(&combo, c, "tstKeys", "Name", QString(), {}, "ORDER BY Id"));
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.itemText(0), QStringLiteral("Zeta"));
    QCOMPARE(combo.itemText(2), QString()); // Null gives ""

    QListWidget list;
    // The bound 3 keeps keys 1 and 2. Ordering by Name puts Alpha first although its key is the
    // higher one, so the order clause is seen to take effect.
    QVERIFY(FillList(&list, c, "tstKeys", "Name", "Id < ?", {3}, "ORDER BY Name"));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.item(0)->text(), QStringLiteral("Alpha"));

    // No row: the list is emptied all the same.
    QVERIFY(FillList(&combo, c, "tstKeys", "Name", "Id > ?", {100}));
    QCOMPARE(combo.count(), 0);
    // A failing query must empty the list as well, or the user could pick from entries that belong
    // to an earlier look-up.
    list.addItem("stale");
    QVERIFY(!FillList(&list, c, "NoSuchTable", "Name"));
    QCOMPARE(list.count(), 0);
}

void TestRoutines::getNextNumber()
{
    ROUTINE_DB(db);
    Connection& c = db.main();
    bool ok = false;
    // An empty table starts at 1, and `ok` is what tells this from a failure.
    QCOMPARE(GetNextNumber(c, "tstKeys", "Id", &ok), 1);
    QVERIFY(ok);
    QVERIFY(c.exec("INSERT INTO tstKeys (Id) VALUES (7), (41), (3)"));
    // The highest key plus one, 41 + 1. The gaps below it (1, 2, 4 and so on) are not filled.
    QCOMPARE(GetNextNumber(c, "tstKeys", "Id"), 42);
    // CnYear is the default connection.
    QCOMPARE(GetNextNumber("tstKeys", "Id"), 42);
    // Only Null values count as none.
    QVERIFY(c.exec("INSERT INTO tstKeyLines (KeyId) VALUES (NULL)"));
    // The table has a row here, but the highest of nothing but Nulls is Null, so numbering starts
    // at 1 as in an empty table.
    QCOMPARE(GetNextNumber(c, "tstKeyLines", "KeyId"), 1);
    // 0 is the failure value, as a first key is 1. `ok` still holds true from the first call, so
    // the next check shows that the call itself cleared it.
    QCOMPARE(GetNextNumber(c, "NoSuchTable", "Id", &ok), 0);
    QVERIFY(!ok);
}

void TestRoutines::collisionIsRetried_data()
{
    // Only a server lets another station write between our read and our
    // insert (SQLite holds its write lock from before the read).
    QTest::addColumn<int>("engine");
    // The second row matters because PostgreSQL refuses further statements in a transaction after
    // one has failed, until it is rolled back, in whole or to a savepoint. A retry inside the
    // caller's transaction has to get past that without losing the caller's work.
    QTest::addColumn<bool>("inCallersTransaction");
    if (!qotest::pgAvailable())
        QSKIP("needs the PostgreSQL cluster of ./test.sh");
    QTest::newRow("postgresql") << int(qotest::Engine::PostgreSQL) << false;
    QTest::newRow("postgresql, caller's transaction") << int(qotest::Engine::PostgreSQL) << true;
}

void TestRoutines::collisionIsRetried()
{
    ROUTINE_DB(db);
    QFETCH(bool, inCallersTransaction);
    Connection& c = db.main();
    // With key 10 in place the first attempt reads 11, the other station takes 11, and the second
    // attempt must read 12.
    QVERIFY(c.exec("INSERT INTO tstKeys (Id, Name) VALUES (10, 'first')"));
    auto other = db.openSecond();
    QVERIFY(other->isOpen());

    if (inCallersTransaction)
        QVERIFY(c.BeginTrans());
    // Counts the runs of the callback so that the other station steps in only once. If it did so
    // on every run, each attempt would collide.
    int calls = 0;
    // The callback may run more than once, so it must use the key it is handed and keep nothing
    // from an earlier run. The other station's insert sits in a small lambda of its own because
    // QVERIFY expands to a bare return, which a lambda returning bool can't contain.
    const NextNumberInsert r = InsertWithNextNumber(c, "tstKeys", "Id", [&](int id) {
        // The first time round a station that numbers without this helper
        // saves key 11 between our read and our insert.
        if (++calls == 1)
            [&] { QVERIFY(other->exec("INSERT INTO tstKeys (Id, Name) VALUES (?, 'other')", {id})); }();
        // The key goes in first: when it collides, && skips the detail line. False tells the
        // helper that the save failed, and the error on the connection tells it why.
        return c.exec("INSERT INTO tstKeys (Id, Name) VALUES (?, 'ours')", {id})
            && c.exec("INSERT INTO tstKeyLines (KeyId, Line) VALUES (?, 1)", {id});
    });
    QVERIFY2(r.ok, qPrintable(r.errorText));
    // One collision and one success. A result of 1 would mean that the race above never took
    // place.
    QCOMPARE(r.attempts, 2);
    QCOMPARE(r.key, 12);
    // The commit must still succeed after the collision inside it, which shows that the caller's
    // transaction stayed usable.
    if (inCallersTransaction)
        QVERIFY(c.CommitTrans());
    QCOMPARE(LookupValue(c, "tstKeys", "Name", "Id = ?", {11}).value_or(QStringLiteral("<not read>")), QStringLiteral("other"));
    QCOMPARE(LookupValue(c, "tstKeys", "Name", "Id = ?", {12}).value_or(QStringLiteral("<not read>")), QStringLiteral("ours"));
    // The failed attempt left no detail line behind.
    QCOMPARE(LookupValue(c, "tstKeyLines", "COUNT(*)").value_or(QStringLiteral("<not read>")), QStringLiteral("1"));
}

void TestRoutines::failedInsertIsNotRetried()
{
    ROUTINE_DB(db);
    Connection& c = db.main();
    // A missing column fails in the same way however often it is tried, so only a duplicate key
    // may lead to another attempt.
    const NextNumberInsert r = InsertWithNextNumber(c, "tstKeys", "Id", [&](int id) {
        return c.exec("INSERT INTO tstKeys (Id, NoSuchColumn) VALUES (?, 1)", {id});
    });
    QVERIFY(!r.ok);
    QCOMPARE(r.attempts, 1);
    QVERIFY(!r.errorText.isEmpty());
    // The transaction used for the attempt must be closed on failure too, or the next statements
    // on this connection would join it unnoticed.
    QVERIFY(!c.inTransaction());
    QCOMPARE(GetNextNumber(c, "tstKeys", "Id"), 1);

    // What counts as a collision on each engine.
    QVERIFY(c.exec("INSERT INTO tstKeys (Id) VALUES (1)"));
    // The same key a second time is the one failure that IsUniqueViolation must report. It judges
    // the last error on the connection, so it has to be asked before another statement runs.
    QVERIFY(!c.exec("INSERT INTO tstKeys (Id) VALUES (1)"));
    QVERIFY(IsUniqueViolation(c));
    // Key 2 is free, so the missing column is the only thing wrong with this insert.
    QVERIFY(!c.exec("INSERT INTO tstKeys (Id, NoSuchColumn) VALUES (2, 1)"));
    QVERIFY(!IsUniqueViolation(c));
}

// Two threads save 60 rows each into one table at the same time. The proof is in the totals: 120
// different keys, the highest of them 120, and 120 detail lines.
void TestRoutines::twoStationsNeverShareAKey()
{
    ROUTINE_DB(db);
    const ConnectionParams params = GetConnectionParams(db.dbName());
    constexpr int perStation = 60;

    struct Station {
        QList<int> keys;
        QString error;
        int retries = 0;
    };
    // Each thread writes only to its own element, and the test reads them after both waits, so no
    // lock is needed.
    Station stations[2];
    // Failures are noted in the station and checked later in the test's own thread. A QVERIFY in
    // here would leave only this lambda, and the test would go on.
    auto run = [&](int n) {
        Station& s = stations[n];
        // Qt allows a database connection to be used only from the thread that made it, so
        // `db.main()` can't be shared with the stations.
        Connection c; // each station's own connection, made in its own thread
        if (!c.open(params)) {
            s.error = c.errorText();
            return;
        }
        for (int i = 0; i < perStation; ++i) {
            // Every other save inside a transaction of the caller, with a detail line.
            const bool joined = i % 2 == 1;
            // Odd saves, 30 of the 60, open the transaction themselves and the helper has to join
            // it. For the even ones the caller opens none.
            if (joined && !c.BeginTrans()) {
                s.error = c.errorText();
                return;
            }
            // Key and detail line are written in one callback, so they stand or fall together. A
            // retry writes both again under the new key.
            const NextNumberInsert r = InsertWithNextNumber(c, "tstKeys", "Id", [&](int id) {
                return c.exec("INSERT INTO tstKeys (Id, Station) VALUES (?, ?)", {id, n})
                    && c.exec("INSERT INTO tstKeyLines (KeyId, Line) VALUES (?, ?)", {id, i});
            });
            // In a joined save the row is stored only when the caller commits, so a failed commit
            // counts as a failed save, and the error text tells the two apart.
            if (!r.ok || (joined && !c.CommitTrans())) {
                s.error = r.ok ? QStringLiteral("commit: ") + c.errorCode() + QLatin1Char(' ') + c.errorText()
                               : QStringLiteral("save %1, attempt %2: %3 %4")
                                     .arg(i)
                                     .arg(r.attempts)
                                     .arg(r.errorCode, r.errorText);
                return;
            }
            s.keys << r.key;
            // The first attempt is not a retry: a save that needed 3 attempts adds 2.
            s.retries += r.attempts - 1;
        }
    };
    QThread* a = QThread::create(run, 0);
    QThread* b = QThread::create(run, 1);
    a->start();
    b->start();
    // Both waits must come before the deletes and before `stations` is read. The threads also hold
    // references to this function's locals, which have to outlive them.
    a->wait();
    b->wait();
    delete a;
    delete b;

    QVERIFY2(stations[0].error.isEmpty(), qPrintable(stations[0].error));
    QVERIFY2(stations[1].error.isEmpty(), qPrintable(stations[1].error));
    QSet<int> all;
    for (const Station& s : stations)
        for (int k : s.keys)
            all.insert(k);
    // A key given to both stations would fall together in the set and leave fewer than 120.
    QCOMPARE(all.size(), 2 * perStation);
    QCOMPARE(LookupValue(db.main(), "tstKeys", "COUNT(DISTINCT Id)").value_or(QStringLiteral("<not read>")), QString::number(2 * perStation));
    // 120 different keys with 120 as the highest means that 1 to 120 were used without a gap, so a
    // collision costs no number.
    QCOMPARE(LookupValue(db.main(), "tstKeys", "MAX(Id)").value_or(QStringLiteral("<not read>")), QString::number(2 * perStation));
    // One detail line for each save; a line left by a failed attempt would push the count above
    // 120.
    QCOMPARE(LookupValue(db.main(), "tstKeyLines", "COUNT(*)").value_or(QStringLiteral("<not read>")), QString::number(2 * perStation));
    // Only reported, not tested: how often the stations collide depends on timing and on the
    // engine, and may be zero.
    qInfo("keys retried after a collision: %d", stations[0].retries + stations[1].retries);
}

void TestRoutines::tableAndFieldExist()
{
    ROUTINE_DB(db);
    Connection& c = db.main();
    // The answer is an optional because there are three outcomes: there, not there, and could not
    // be found out. Comparing with a filled optional rules out the third.
    QCOMPARE(TableExists(c, "tstKeys"), std::optional<bool>(true));
    QCOMPARE(TableExists(c, "TSTKEYS"), std::optional<bool>(true));
    QCOMPARE(TableExists(c, "NoSuchTable"), std::optional<bool>(false));
    QVERIFY(c.exec("CREATE VIEW tstKeyView AS SELECT Id FROM tstKeys"));
    QCOMPARE(TableExists(c, "tstKeyView"), std::optional<bool>(true));
    // Inside a transaction a missing table must not spoil the transaction.
    QVERIFY(c.BeginTrans());
    QCOMPARE(TableExists(c, "NoSuchTable"), std::optional<bool>(false));
    // This insert is the real test. Had the look-up above failed inside PostgreSQL, this statement
    // would be refused.
    QVERIFY(c.exec("INSERT INTO tstKeys (Id) VALUES (1)"));
    QVERIFY(c.CommitTrans());

    QVERIFY(c.exec("CREATE TABLE tstIrn (Id INTEGER, IRN VARCHAR(64))"));
    // The table has no rows, yet the query still knows its columns, so FieldExists needs no row to
    // be read first. It takes a query or a record, and ignores case in both.
    QSqlQuery q = c.query("SELECT * FROM tstIrn");
    QVERIFY(FieldExists(q, "Irn"));
    QVERIFY(FieldExists(q.record(), "irn"));
    QVERIFY(!FieldExists(q, "AckNo"));
}

void TestRoutines::findFieldValue()
{
    ROUTINE_DB(db);
    Connection& c = db.main();
    QVERIFY(c.exec("INSERT INTO tstKeys (Id, Name) VALUES (1, 'One'), (2, 'Two'), (3, 'Three')"));
    // Forward-only queries, prepared and not, already read past the row sought.
    QSqlQuery plain = c.query("SELECT Id, Name FROM tstKeys ORDER BY Id");
    // Reads to the end, so row 2 is already behind. A forward-only query can't step back to it.
    while (plain.next()) {
    }
    QCOMPARE(FindFieldValue(plain, "Id", 2, "Name"), QStringLiteral("Two"));
    // The bound 0 must still apply when earlier rows are looked up again. The two reads below
    // leave the query on row 2, past the row sought.
    QSqlQuery prepared = c.query("SELECT Id, Name FROM tstKeys WHERE Id > ? ORDER BY Id", {0});
    prepared.next();
    prepared.next();
    QCOMPARE(FindFieldValue(prepared, "Id", 1, "Name"), QStringLiteral("One"));
    // Neither the column name nor the text sought has the case used in the table, and a numeric
    // column comes back as text.
    QCOMPARE(FindFieldValue(prepared, "name", "THREE", "Id"), QStringLiteral("3"));
    // A scrollable query.
    QSqlQuery scroll(c.db());
    // Made directly and not through `c.query`, since a QSqlQuery is scrollable unless told
    // otherwise and `last()` needs that.
    QVERIFY(scroll.exec("SELECT Id, Name FROM tstKeys ORDER BY Id"));
    scroll.last();
    QCOMPARE(FindFieldValue(scroll, "Id", 1, "Name"), QStringLiteral("One"));
    // Not found, no such column, an empty result.
    QCOMPARE(FindFieldValue(scroll, "Id", 9, "Name"), QString());
    QCOMPARE(FindFieldValue(scroll, "Nope", 1, "Name"), QString());
    QSqlQuery empty = c.query("SELECT Id, Name FROM tstKeys WHERE Id < ?", {0});
    QCOMPARE(FindFieldValue(empty, "Id", 1, "Name"), QString());
}

void TestRoutines::usedInTable()
{
    ROUTINE_DB(db);
    Connection& c = db.main();
    QVERIFY(c.exec("INSERT INTO gl_led (mastid, dbc, Invno) VALUES (1, 'SALE', 'C00001/24-25'), "
                   "(2, 'SALE', 'C00002/24-25')"));
    // Records the messages in place of showing them, so that the test can read their text, title
    // and icon without anyone pressing a button.
    Ui::ScriptedUi ui;
    // True means "in use, don't delete". With no matching row the answer is false and the user
    // sees nothing.
    QVERIFY(!IsUsedInTable("gl_led", "mastid = ?", {9}));
    QVERIFY(ui.shown().empty());

    QVERIFY(IsUsedInTable("gl_led", "mastid = ?", {1}));
    QCOMPARE(ui.last()->text, QStringLiteral("The Entry you are Trying to Delete is used  any Where in Transaction.\r"
                                             " So First Remove Link of this Entry and then try to Delete"));
    QCOMPARE(ui.last()->title, QStringLiteral("Error"));
    QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);

    // Names the document from the row it found: the caption, then dbc and Invno joined by a comma,
    // here SALE,C00002/24-25.
    QVERIFY(IsUsedInDocument("gl_led", "mastid = ?", {2}, "Sales Bill"));
    QCOMPARE(ui.last()->text, QStringLiteral("The Entry you are Trying to Delete is used in Sales Bill SALE,C00002/24-25\r"
                                             " So First Remove Link of this Entry and then try to Delete"));
    // Without a caption the general text.
    QVERIFY(IsUsedInDocument("gl_led", "mastid = ?", {2}, QString()));
    QCOMPARE(ui.last()->text, UsedInTransactionMessage());
    // A check that cannot run refuses the delete.
    ui.clear();
    // With no answer from the database the entry is treated as used, since a delete let through by
    // mistake could leave rows pointing at nothing. The user gets one message here too.
    QVERIFY(IsUsedInTable("NoSuchTable", "mastid = ?", {1}));
    QCOMPARE(ui.shown().size(), size_t(1));
}

// Seven cases for each engine around one locked range, 1 April to 30 June 2024. Both end dates
// count as locked, and the days just outside don't.
void TestRoutines::dataLocked_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QString>("dbc");
    QTest::addColumn<bool>("locked");
    const QList<int> engines = qotest::pgAvailable()
        ? QList<int>{int(qotest::Engine::SQLite), int(qotest::Engine::PostgreSQL)}
        : QList<int>{int(qotest::Engine::SQLite)};
    for (int e : engines) {
        const QString n = qotest::engineName(qotest::Engine(e)) + QStringLiteral(": ");
        // Puts the engine before the name, so the same case has a different row name on each
        // engine and a failure shows where it happened.
        const auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(n + QLatin1String(name))); };
        row("from date") << e << QDate(2024, 4, 1) << true << "SALE" << true;
        row("to date") << e << QDate(2024, 6, 30) << true << "SALE" << true;
        // Lower case on purpose: the document code must match the stored 'SALE' whatever its case.
        row("inside") << e << QDate(2024, 5, 15) << true << "sale" << true;
        row("day before") << e << QDate(2024, 3, 31) << true << "SALE" << false;
        row("day after") << e << QDate(2024, 7, 1) << true << "SALE" << false;
        row("lock off") << e << QDate(2024, 5, 15) << false << "SALE" << false;
        row("other document") << e << QDate(2024, 5, 15) << true << "RCHL" << false;
    }
}

void TestRoutines::dataLocked()
{
    ROUTINE_DB(db);
    QFETCH(QDate, date);
    QFETCH(bool, lock);
    QFETCH(QString, dbc);
    QFETCH(bool, locked);
    // The row exists even when the lock is off, so that case shows that the Lock flag is read and
    // not just the dates.
    QVERIFY(db.main().exec("INSERT INTO Locking (DBC, Lock, FDate, tDate) VALUES ('SALE', ?, ?, ?)",
                           {lock ? 1 : 0, DateToDb(QDate(2024, 4, 1)), DateToDb(QDate(2024, 6, 30))}));
    Ui::ScriptedUi ui;
    QCOMPARE(IsDataLocked(dbc, date), locked);
    if (locked) {
        QCOMPARE(ui.messages(), QStringList{"Data is Locked. you can't edit or add it"});
        QCOMPARE(ui.last()->icon, Ui::Icon::None);
        QCOMPARE(ui.last()->title, Ui::programTitle());
    } else {
        // A date that isn't locked must pass without a message.
        QVERIFY(ui.shown().empty());
    }
}

void TestRoutines::internetCheck()
{
    qotest::TestHome home;
    Ui::ScriptedUi ui;
    // Fixes the answer of the connection test, so the result doesn't hang on the network of the
    // machine that runs it.
    AppEnv::forceInternet(false);
    // Set to the opposite of the expected result, so the false below can only come from the check.
    ls().IsOnline = true;
    QVERIFY(!CheckInternetConnection());
    QVERIFY(!ls().IsOnline);
    QVERIFY(!CheckInternetConnection()); // the message every time
    QCOMPARE(ui.messages(), QStringList({NoInternetMessage(), NoInternetMessage()}));
    QCOMPARE(NoInternetMessage(), QStringLiteral("Your Internet Connection Not Abaliable ...\r\n"
                                                 "Please Check Your Internet Connection.."));
    QCOMPARE(ui.last()->icon, Ui::Icon::Information);

    ui.clear();
    AppEnv::forceInternet(true);
    QVERIFY(CheckInternetConnection());
    QVERIFY(ls().IsOnline);
    QVERIFY(ui.shown().empty());
}

void TestRoutines::userRights()
{
    ROUTINE_DB(db);
    Connection& m = db.main();
    const Dialect& d = m.dialect();
    // Add, Edit and Delete are column names here but also SQL words, so they are quoted in the way
    // of each engine. The row gives user 2 add and delete, but not edit, in module 77.
    QVERIFY(m.exec(QStringLiteral("INSERT INTO tbUserRights (UserId, ModuleId, %1, %2, %3) VALUES (2, 77, 1, 0, 1)")
                       .arg(d.ident("Add"), d.ident("Edit"), d.ident("Delete"))));
    // LoadUserRights fills this local type as well as UserRights. The flags start as true, so Edit
    // turning false shows that a missing right is taken away and not just left unset.
    struct Window {
        bool CanAdd = true, CanEdit = true, CanDelete = true;
    } w;

    QVERIFY(qotest::actAsUser(2));
    QVERIFY(LoadUserRights(w, 77));
    QVERIFY(w.CanAdd);
    QVERIFY(!w.CanEdit);
    QVERIFY(w.CanDelete);
    QVERIFY(m.isOpen()); // one shared connection: never closed

    QVERIFY(LoadUserRights(w, 78)); // no row: no right
    QVERIFY(!w.CanAdd && !w.CanEdit && !w.CanDelete);

    // This mode gives every right for module 78, where the same user has just been refused for
    // want of a row.
    ls().SuperSupervisorMode = true;
    QVERIFY(LoadUserRights(w, 78));
    QVERIFY(w.CanAdd && w.CanEdit && w.CanDelete);

    // The login state is shared by the whole program, so the mode must be switched off here. Left
    // on, it would grant the rights by itself and hide whether user 1 gets them.
    ls().SuperSupervisorMode = false;
    ls().LoginUserId = 1; // user 1 whatever tbUserRights holds
    // The row names no rights, so reading it as for another user would refuse them. User 1 has
    // them all the same.
    QVERIFY(m.exec("INSERT INTO tbUserRights (UserId, ModuleId) VALUES (1, 78)"));
    UserRights r;
    QVERIFY(LoadUserRights(r, 78));
    QVERIFY(r.CanAdd && r.CanEdit && r.CanDelete);
    QVERIFY(m.isOpen());

    // A main database found closed is opened again.
    m.close();
    // Back to user 2, whose rights are mixed: the right answer now needs a real read through the
    // reopened connection, which user 1 would not show.
    ls().LoginUserId = 2;
    QVERIFY(LoadUserRights(r, 77));
    QVERIFY(r.CanAdd && !r.CanEdit && r.CanDelete);
}

void TestRoutines::moduleId()
{
    ROUTINE_DB(db);
    Connection& m = db.main();
    // Index is an SQL word as well and has to be quoted before it can serve as a column name.
    const QString index = m.dialect().ident("Index");
    QVERIFY(m.exec(QStringLiteral("INSERT INTO tbModule (ModuleId, ModuleName, Menu_Name, %1) "
                                  "VALUES (901, 'Test Entry', 'mnuTestMenu', 3)").arg(index)));
    const auto recorded = [&] { return LookupValue(m, "tbModuleFormId", "COUNT(*)", m.dialect().ciEquals("FormName"), {"frmTestEntry"}).value_or(QStringLiteral("<not read>")); };

    // Finds the module by menu name and index together, and records the window under it. The
    // look-up by window name alone, further down, relies on that record.
    QCOMPARE(GetModuleId("mnuTestMenu", 3, "frmTestEntry"), 901);
    QCOMPARE(recorded(), QStringLiteral("1"));
    // The window's module by its name alone, without regard to case.
    QCOMPARE(GetModuleId(QString(), 0, "FRMTESTENTRY"), 901);
    // Recorded again under another spelling: still one row, the new spelling.
    QVERIFY(m.exec(QStringLiteral("INSERT INTO tbModule (ModuleId, ModuleName, Menu_Name, %1) "
                                  "VALUES (902, 'Other', 'mnuTestMenu', 4)").arg(index)));
    // The same menu name with index 4 is another module, so the window moves from 901 to 902 in
    // its existing row.
    QCOMPARE(GetModuleId("MNUTESTMENU", 4, "FrmTestEntry"), 902);
    QCOMPARE(recorded(), QStringLiteral("1"));
    QCOMPARE(LookupValue(m, "tbModuleFormId", "FormName", m.dialect().ciEquals("FormName"), {"frmtestentry"}).value_or(QStringLiteral("<not read>")),
             QStringLiteral("FrmTestEntry"));
    // A menu entry without a tbModule row gives 0 and records nothing.
    QCOMPARE(GetModuleId("mnuNoSuchMenu", 1, "frmNothing"), 0);
    // Still 0, since the failed call before it recorded nothing for this window.
    QCOMPARE(GetModuleId(QString(), 0, "frmNothing"), 0);
    QCOMPARE(LookupValue(m, "tbModuleFormId", "COUNT(*)", "FormName = ?", {"frmNothing"}).value_or(QStringLiteral("<not read>")), QStringLiteral("0"));
    QCOMPARE(GetModuleId(QString(), 0, QString()), 0);
}

void TestRoutines::gstSummaryRules()
{
    const std::vector<GstRate> rates = {{ValDec("2.5"), ValDec("2.5"), ValDec("5")},
                                        {ValDec("9"), ValDec("9"), ValDec("18")},
                                        {ValDec("14"), ValDec("14"), ValDec("28")}};
    // Two 5 % items and one 18 % item; 100.00 of other charges spread over them.
    const std::vector<GstItem> items = {{ValDec("1000.20"), ValDec("2.5"), ValDec("2.5"), Decimal()},
                                        {ValDec("500"), ValDec("9"), ValDec("9"), Decimal()},
                                        {ValDec("499.80"), ValDec("2.5"), ValDec("2.5"), Decimal()}};
    // The sum of the three items, 1000.20 + 500 + 499.80. Each item's taxable value is its amount
    // times 2100 / 2000, which spreads the extra 100 in proportion.
    const Decimal total = ValDec("2000");
    const Decimal taxable = ValDec("2100");

    const GstSummary intra = ComputeGstSummary(rates, items, true, total, taxable);
    QCOMPARE(intra.rows.size(), size_t(3));
    // 1000.20 x 2100 / 2000 = 1050.21; 499.80 x 2100 / 2000 = 524.79.
    QCOMPARE(intra.rows[0].taxable.toString(), QStringLiteral("1575"));
    // 1050.21 x 2.5 % = 26.25525 -> 26.26; 524.79 x 2.5 % = 13.11975 -> 26.26 + 13.12 = 39.38
    QCOMPARE(intra.rows[0].sgstA.toString(), QStringLiteral("39.38"));
    QCOMPARE(intra.rows[0].cgstA.toString(), QStringLiteral("39.38"));
    QCOMPARE(intra.rows[0].igstA.toString(), QStringLiteral("0"));
    // 500 x 2100 / 2000 = 525, and 9 % of that is 47.25 for each half. Within a state the IGST
    // percent is left blank, though its amount shows as 0.00.
    QCOMPARE(intra.rows[1].cells(true),
             QStringList({"525.00", "9.00", "47.25", "9.00", "47.25", "", "0.00"}));
    // An unmatched rate still has its row, with only the percents.
    QVERIFY(!intra.rows[2].matched);
    QCOMPARE(intra.rows[2].cells(true), QStringList({"", "14.00", "", "14.00", "", "", ""}));
    // The sum of the rounded row amounts, 39.38 + 47.25.
    QCOMPARE(intra.sgst.toString(), QStringLiteral("86.63"));
    QCOMPARE(intra.cgst.toString(), QStringLiteral("86.63"));
    QVERIFY(intra.igst.isZero());

    // Between states the items match by their IGST percent.
    const std::vector<GstItem> igstItems = {{ValDec("1000.20"), Decimal(), Decimal(), ValDec("5")}};
    // Total and taxable value are equal, so nothing is spread and the tax is 5 % of 1000.20, which
    // is 50.01.
    const GstSummary inter = ComputeGstSummary(rates, igstItems, false, ValDec("1000.20"), ValDec("1000.20"));
    QCOMPARE(inter.rows[0].cells(false), QStringList({"1000.20", "", "0.00", "", "0.00", "5.00", "50.01"}));
    QCOMPARE(inter.igst.toString(), QStringLiteral("50.01"));
    QVERIFY(inter.sgst.isZero() && inter.cgst.isZero());

    // Nothing when the items total nothing.
    QVERIFY(ComputeGstSummary(rates, items, true, Decimal(), taxable).rows.empty());
}

void TestRoutines::gstSummaryFromMaster()
{
    ROUTINE_DB(db);
    Connection& c = db.main();
    // Rates as the GST master stores them (floating point columns).
    QVERIFY(c.exec("INSERT INTO GstTax (SrNo, Tax_P, Tax_P1, GST_P) VALUES (2, ?, ?, ?), (1, ?, ?, ?)",
                   {9.0, 9.0, 18.0, 2.5, 2.5, 5.0}));
    const std::vector<GstItem> items = {{ValDec("1000.20"), ValDec("2.5"), ValDec("2.5"), ValDec("5")}};
    GstSummary s;
    // Takes the rates from the GstTax table and not from the caller. SrNo 2 was inserted before
    // SrNo 1, so the order of the rows shows that they are sorted.
    QVERIFY(CalcGstSummary(items, true, ValDec("1000.20"), ValDec("1000.20"), &s));
    QCOMPARE(s.rows.size(), size_t(2));
    QCOMPARE(s.rows[0].rate.sgstP, ValDec("2.5")); // SrNo order
    QVERIFY(s.rows[0].matched);
    // An exact half must round up: rounding halves to the even digit would give 25.00.
    QCOMPARE(FormatAmount(s.sgst), QStringLiteral("25.01")); // 1000.20 x 2.5 % = 25.005
    // The 18 % rate has no item but keeps its row, just as with rates handed in directly.
    QVERIFY(!s.rows[1].matched);
}

void TestRoutines::moduleRemarks()
{
    ROUTINE_DB(db);
    Connection& c = db.main();
    QVERIFY(SaveModuleRemark("frmChallan", "txtRemark", "Night loading "));
    QVERIFY(SaveModuleRemark("frmChallan", "txtRemark", "NIGHT LOADING")); // already there
    QVERIFY(SaveModuleRemark("frmChallan", "txtRemark", ""));               // nothing to keep
    QVERIFY(SaveModuleRemark("frmChallan", "txtOther", "Night loading"));
    // One row for each field: a remark differing only in case and a trailing blank is not stored
    // twice, but the same text under another field is.
    QCOMPARE(LookupValue(c, "ModuleRmks", "COUNT(*)").value_or(QStringLiteral("<not read>")), QStringLiteral("2"));
    // Kept as given, not trimmed.
    QCOMPARE(LookupValue(c, "ModuleRmks", "Value", "FieldName = ?", {"txtRemark"}).value_or(QStringLiteral("<not read>")), QStringLiteral("Night loading "));
}

void TestRoutines::reverseBillAdjustments()
{
    ROUTINE_DB(db);
    Connection& c = db.main();
    // Entry 5 paid bills C00001 and C00002 and is the one to be reversed. Entry 6 paid C00003 and
    // must be left alone.
    QVERIFY(c.exec("INSERT INTO bills (mastid, dbc, BDbc, billno, BILLaMT, kasar_a) VALUES "
                   "(5, 'RCPT', 'SALE', 'C00001', 1000.50, 2.25), (5, 'RCPT', 'SALE', 'C00002', 300, 0), "
                   "(6, 'RCPT', 'SALE', 'C00003', 50, 0)"));
    QVERIFY(c.exec("INSERT INTO gl_led (mastid, dbc, Invno, pdamt, kasar_a) VALUES "
                   "(1, 'SALE', 'C00001', 1500.50, 2.25), (2, 'SALE', 'C00002', 300, 1), "
                   "(3, 'SALE', 'C00003', 50, 0)"));
    QVERIFY(ReverseBillAdjustments("mastid = ? AND dbc = ?", {5, "RCPT"}));
    // What the entry paid is taken off again: 1500.50 - 1000.50 = 500, and below it the kasar_a
    // 2.25 - 2.25 = 0. The 500 left over came from elsewhere.
    QCOMPARE(Decimal::fromText(LookupValue(c, "gl_led", "pdamt", "mastid = 1").value_or(QStringLiteral("<not read>"))), ValDec("500"));
    QCOMPARE(Decimal::fromText(LookupValue(c, "gl_led", "kasar_a", "mastid = 1").value_or(QStringLiteral("<not read>"))), Decimal());
    QCOMPARE(Decimal::fromText(LookupValue(c, "gl_led", "pdamt", "mastid = 2").value_or(QStringLiteral("<not read>"))), Decimal());
    // The entry's own kasar_a on this bill was 0, so the 1 on the bill stays. The column is
    // lowered by the entry's amount and not simply cleared.
    QCOMPARE(Decimal::fromText(LookupValue(c, "gl_led", "kasar_a", "mastid = 2").value_or(QStringLiteral("<not read>"))), Decimal(1));
    QCOMPARE(Decimal::fromText(LookupValue(c, "gl_led", "pdamt", "mastid = 3").value_or(QStringLiteral("<not read>"))), Decimal(50)); // not selected
    // A failing condition changes nothing.
    QVERIFY(!ReverseBillAdjustments("NoSuchColumn = ?", {1}));
    // After the failure no transaction may stay open, or later work on this connection would be
    // caught up in it.
    QVERIFY(!c.inTransaction());
}

// Supplies a main that sets up the Qt application first, which the combo box and list widget in
// fillList need. The moc file comes after it because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestRoutines)
#include "tst_routines.moc"
