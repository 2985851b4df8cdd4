// The save of a shown record against what other stations saved since it was
// shown: which changes refuse it and which it keeps, a record kept as its
// lines alone, and two stations saving one record at the same moment.
#include "Stations.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/entry/ShownRecord.h"
#include "platform/Connection.h"

#include <QTest>
#include <latch>

using Outcome = ShownRecord::Outcome;
Q_DECLARE_METATYPE(ShownRecord::Outcome)

namespace {

// A bill of the tests' own (tstBill) with its lines (tstLine), numbered by
// the database.
bool createBill(Connection& c)
{
    const QString serial = c.dialect().isPg() ? QStringLiteral("SERIAL") : QStringLiteral("INTEGER");
    return c.exec(QStringLiteral("CREATE TABLE tstBill (Id INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(30), "
                                 "Amt NUMERIC(12, 2), Printed SMALLINT)"))
           && c.exec(QStringLiteral("CREATE TABLE tstLine (Id %1 PRIMARY KEY, BillId INTEGER, Qty NUMERIC(12, 3))")
                         .arg(serial))
           && c.exec(QStringLiteral("INSERT INTO tstBill (Id, Name, Amt, Printed) VALUES (1, 'FIRST', 5, 0)"))
           && c.exec(QStringLiteral("INSERT INTO tstLine (BillId, Qty) VALUES (1, 1), (1, 2)"));
}

RecordShape billShape()
{
    return {QStringLiteral("tstBill"),
            QStringLiteral("Id"),
            {{QStringLiteral("tstLine"), QStringLiteral("BillId"), QStringLiteral("Id"), {}}}};
}

// What a bill window's save writes: the header's name and amount, the
// lines anew. False when the bill is gone.
std::function<bool(Connection&)> writeBill(const QString& name, const QVariantList& quantities = {1, 2})
{
    return [name, quantities](Connection& c) {
        if (!c.exec(QStringLiteral("UPDATE tstBill SET Name = ?, Amt = 5 WHERE Id = 1"), {name}))
            return false;
        if (c.rowsAffected() == 0)
            return false;
        if (!c.exec(QStringLiteral("DELETE FROM tstLine WHERE BillId = 1")))
            return false;
        for (const QVariant& q : quantities)
            if (!c.exec(QStringLiteral("INSERT INTO tstLine (BillId, Qty) VALUES (1, ?)"), {q}))
                return false;
        return true;
    };
}

QString stored(Connection& c)
{
    QStringList out{c.scalar(QStringLiteral("SELECT Name FROM tstBill WHERE Id = 1")).toString()};
    QSqlQuery q = c.query(QStringLiteral("SELECT Qty FROM tstLine WHERE BillId = 1 ORDER BY Id"));
    while (q.next())
        out << QString::number(q.value(0).toDouble());
    return out.join(' ');
}

} // namespace

class TestShownRecord : public QObject {
    Q_OBJECT
private slots:
    void whatRefuses_data();
    void whatRefuses();
    void ownSavesInARow_data() { QO_ENGINE_DATA(); }
    void ownSavesInARow();
    void linesAlone_data() { QO_ENGINE_DATA(); }
    void linesAlone();
    void twoSavesAtOneMoment_data() { QO_ENGINE_DATA(); }
    void twoSavesAtOneMoment();
};

// What another station does between the showing and the save, and what the
// save comes to: refused only where it would write over the other's change.
void TestShownRecord::whatRefuses_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("other");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("after");
    struct Case {
        const char* name;
        const char* other;
        Outcome outcome;
        const char* after;
    };
    const Case cases[] = {
        {"nothing", "", Outcome::Saved, "MINE 1 2"},
        {"a column the save leaves", "UPDATE tstBill SET Printed = 1", Outcome::Saved, "MINE 1 2"},
        {"a column the save writes", "UPDATE tstBill SET Name = 'OTHER'", Outcome::ChangedMeanwhile, "OTHER 1 2"},
        {"a column to the value the save writes", "UPDATE tstBill SET Name = 'MINE'", Outcome::Saved, "MINE 1 2"},
        {"another amount", "UPDATE tstBill SET Amt = 7", Outcome::ChangedMeanwhile, "FIRST 1 2"},
        {"a line", "UPDATE tstLine SET Qty = 9 WHERE Qty = 2", Outcome::ChangedMeanwhile, "FIRST 1 9"},
        {"a line added", "INSERT INTO tstLine (BillId, Qty) VALUES (1, 3)", Outcome::ChangedMeanwhile, "FIRST 1 2 3"},
        {"another bill's line", "INSERT INTO tstLine (BillId, Qty) VALUES (2, 3)", Outcome::Saved, "MINE 1 2"},
        {"the bill deleted", "DELETE FROM tstBill", Outcome::WriteFailed, " 1 2"},
    };
    for (const qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
        if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
            continue;
        for (const Case& c : cases)
            QTest::addRow("%s: %s", qPrintable(qotest::engineName(e)), c.name)
                << int(e) << QString::fromLatin1(c.other) << c.outcome << QString::fromLatin1(c.after);
    }
}

void TestShownRecord::whatRefuses()
{
    QO_ENGINE_DB(db);
    QFETCH(QString, other);
    QFETCH(Outcome, outcome);
    QFETCH(QString, after);
    Connection& c = db.main();
    QVERIFY(createBill(c));
    auto second = db.openSecond();
    QVERIFY(second && second->isOpen());
    ShownRecord shown(billShape());
    QVERIFY(shown.take(c, 1));
    if (!other.isEmpty())
        QVERIFY2(second->exec(other), qPrintable(second->errorText()));
    QCOMPARE(shown.save(c, writeBill(QStringLiteral("MINE"))), outcome);
    QVERIFY(!c.inTransaction());
    QCOMPARE(stored(c), after);
}

// A station saving the record it showed again after its own save is never
// refused, however often it saves.
void TestShownRecord::ownSavesInARow()
{
    QO_ENGINE_DB(db);
    Connection& c = db.main();
    QVERIFY(createBill(c));
    ShownRecord shown(billShape());
    for (const char* name : {"ONE", "TWO", "THREE"}) {
        QVERIFY(shown.take(c, 1));
        QCOMPARE(shown.save(c, writeBill(QString::fromLatin1(name), {3, 4})), Outcome::Saved);
    }
    QCOMPARE(stored(c), QStringLiteral("THREE 3 4"));
}

// A list kept as a whole table: entries another station saved meanwhile
// refuse the save that would write over them; each station saves after its
// own saves.
void TestShownRecord::linesAlone()
{
    QO_ENGINE_DB(db);
    Connection& c = db.main();
    QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstList (Name VARCHAR(30))")));
    QVERIFY(c.exec(QStringLiteral("INSERT INTO tstList (Name) VALUES ('A'), ('B')")));
    auto second = db.openSecond();
    QVERIFY(second && second->isOpen());
    const RecordShape list{{}, {}, {{QStringLiteral("tstList"), {}, {}, {}}}};
    const auto replaceBy = [](const QStringList& names) {
        return [names](Connection& cn) {
            if (!cn.exec(QStringLiteral("DELETE FROM tstList")))
                return false;
            for (const QString& n : names)
                if (!cn.exec(QStringLiteral("INSERT INTO tstList (Name) VALUES (?)"), {n}))
                    return false;
            return true;
        };
    };
    const auto names = [&] {
        QStringList out;
        QSqlQuery q = c.query(QStringLiteral("SELECT Name FROM tstList ORDER BY Name"));
        while (q.next())
            out << q.value(0).toString();
        return out.join(' ');
    };
    ShownRecord mine(list), theirs(list);
    QVERIFY(mine.take(c) && theirs.take(*second));
    QCOMPARE(theirs.save(*second, replaceBy({"A", "B", "C"})), Outcome::Saved);
    // A window that goes on showing what it saved saves again as itself.
    QCOMPARE(theirs.save(*second, replaceBy({"A", "C"})), Outcome::Saved);
    QCOMPARE(mine.save(c, replaceBy({"A", "B", "D"})), Outcome::ChangedMeanwhile);
    QCOMPARE(names(), QStringLiteral("A C"));
    QVERIFY(mine.take(c));
    QCOMPARE(mine.save(c, replaceBy({"A", "C", "D"})), Outcome::Saved);
    QCOMPARE(mine.save(c, replaceBy({"A", "D"})), Outcome::Saved);
    QCOMPARE(names(), QStringLiteral("A D"));
}

// Two stations show the bill, then save their own names at the same moment,
// round after round: one save is written and the other refused, never both.
void TestShownRecord::twoSavesAtOneMoment()
{
    QO_ENGINE_DB(db);
    QVERIFY(createBill(db.main()));
    const ConnectionParams params = GetConnectionParams(db.dbName());
    constexpr int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        std::latch shown(2);
        Outcome outcomes[2] = {Outcome::DbError, Outcome::DbError};
        QString errors[2];
        qotest::runStations(2, [&](int n) {
            Connection c; // each station's own connection, made in its own thread
            if (!c.open(params)) {
                errors[n] = c.errorText();
                shown.count_down();
                return;
            }
            ShownRecord record(billShape());
            const bool taken = record.take(c, 1);
            shown.arrive_and_wait();
            if (!taken) {
                errors[n] = c.errorText();
                return;
            }
            outcomes[n] = record.save(c, writeBill(QStringLiteral("STATION %1 ROUND %2").arg(n).arg(round)));
            errors[n] = c.errorText();
        });
        QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable(errors[0] + errors[1]));
        const int winner = outcomes[0] == Outcome::Saved ? 0 : 1;
        QCOMPARE(outcomes[winner], Outcome::Saved);
        QCOMPARE(outcomes[1 - winner], Outcome::ChangedMeanwhile);
        QCOMPARE(stored(db.main()), QStringLiteral("STATION %1 ROUND %2 1 2").arg(winner).arg(round));
    }
}

QTEST_MAIN(TestShownRecord)
#include "tst_shown_record.moc"
