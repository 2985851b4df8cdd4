// The record-entry machinery's numbering, checks, values and messages:
// document codes, duplicate and use checks, single values and formulas, the
// database error messages (from real errors of both engines) and the
// numeric key filter.
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/DbErrors.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QLineEdit>
#include <QTest>

// Runs the entry code against freshly built tables on SQLite and, where a server can be reached,
// on PostgreSQL, and compares issued codes, returned values and shown messages with literal
// expectations. Qt Test drives it: a slot whose name ends in _data supplies rows, and the slot of
// the same name runs once for each row. Messages are read back from a Ui::ScriptedUi that the test
// keeps alive around the calls. Formula, error-number, classification and key-filter tests need no
// database. The engine enum is declared as a metatype here because rows of nextCode carry it
// through QFETCH.
Q_DECLARE_METATYPE(qotest::Engine)

namespace {

// SQLite is always in the list, while PostgreSQL joins only when pgAvailable() says so. A machine
// without a server therefore runs half the nextCode rows instead of failing them.
QList<qotest::Engine> engines()
{
    QList<qotest::Engine> e{qotest::Engine::SQLite};
    if (qotest::pgAvailable())
        e << qotest::Engine::PostgreSQL;
    return e;
}

// Code has no key or unique constraint, so a number issued twice would be stored without an error.
// The tests find repeats by comparing the issued codes themselves. Every column may be Null:
// addCode leaves InvId empty, and the billNo rows leave Code empty.
bool createCodeTable(Connection& c)
{
    return c.exec(QStringLiteral("CREATE TABLE tstCode (Code VARCHAR(20), Dbc VARCHAR(4), YearId VARCHAR(4), "
                                 "InvId INTEGER)"));
}

// The defaults put a row into document code RCHL of year 2425. Tests that number per document or
// per year pass other values to place rows outside that group.
bool addCode(Connection& c, const QString& code, const QString& dbc = QStringLiteral("RCHL"),
             const QString& year = QStringLiteral("2425"))
{
    // A null QString is turned into a typed null QVariant, so the row gets a Null code and not an
    // empty text. The "Null codes" case depends on this difference.
    return c.exec(QStringLiteral("INSERT INTO tstCode (Code, Dbc, YearId) VALUES (?, ?, ?)"),
                  {code.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(code), dbc, year});
}

} // namespace

// The order of the slots does not matter to the results: each database test builds its own tables,
// and only nextCode keeps a database from one row to the next.
class tst_EntryNumbers : public QObject {
    Q_OBJECT

    // The numbering table shares one database per engine.
    std::unique_ptr<qotest::TestDb> m_db;

private slots:
    // Qt Test calls this before every data row, not just once per function. The shared database
    // thus survives between the rows of nextCode and is dropped as soon as another test starts.
    void init()
    {
        // The function is recognised by its name as text. If nextCode is renamed and this string
        // is not, the results stay the same, but the database is built anew for every row.
        if (QByteArray(QTest::currentTestFunction()) != "nextCode")
            m_db.reset();
    }
    // Needed when nextCode is the last or the only function run, because init() then gets no later
    // call in which to drop the database.
    void cleanupTestCase() { m_db.reset(); }

    void nextCode_data()
    {
        // The order of the columns must match the order of the values streamed in at the end of
        // this function, and their names must match the QFETCH names in nextCode().
        QTest::addColumn<qotest::Engine>("engine");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("totLen");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        struct Case {
            const char* name;
            QStringList stored;
            const char* prefix;
            int totLen;
            const char* suffix;
            const char* expected;
        };
        // TotLen counts prefix and digits but not the suffix: "CH" with 6 leaves four digits,
        // CH0001, and "C" with 6 and "/2425" gives C00001/2425. Once a code is stored, its own
        // width counts instead: after CH099 comes CH100, not CH0100. Prefix and suffix match
        // without regard to case and come out in upper case. A code counts only if nothing but
        // digits stands between them, so CHX900 does not raise the CH series.
        const Case cases[] = {
            {"first code", {}, "CH", 6, "", "CH0001"},
            {"lower-case prefix", {}, "ch", 6, "", "CH0001"},
            {"width of the stored code", {"CH099"}, "CH", 6, "", "CH100"},
            {"number outgrows its width", {"CH999"}, "CH", 6, "", "CH1000"},
            {"numeric order", {"CH999", "CH1000"}, "CH", 6, "", "CH1001"},
            {"longer prefix is not ours", {"CH005", "CHX900"}, "CH", 6, "", "CH006"},
            {"only a longer prefix", {"CHX001"}, "CH", 6, "", "CH0001"},
            {"stored in lower case", {"ch0007"}, "CH", 6, "", "CH0008"},
            {"suffix of the year", {"C00001/2425", "C00009/2324"}, "C", 6, "/2425", "C00002/2425"},
            {"suffix, first", {"C00009/2324"}, "c", 6, "/2425", "C00001/2425"},
            {"suffix only", {"0005/A", "0009/B"}, "", 4, "/a", "0006/A"},
            {"no prefix", {"000041", "000009"}, "", 6, "", "000042"},
            {"no prefix past 999999", {"999999"}, "", 6, "", "1000000"},
            {"no repeat after 1000000", {"999999", "1000000"}, "", 6, "", "1000001"},
            {"letters are no number", {"12A", "000007"}, "", 6, "", "000008"},
            {"Null codes", {QString(), "000003"}, "", 6, "", "000004"},
            // An emoji is one character, as SQL counts it.
            {"emoji prefix, first", {}, "\U0001F69A", 6, "", "\U0001F69A00001"},
            {"emoji prefix", {"\U0001F69A00007", "CH00009"}, "\U0001F69A", 6, "", "\U0001F69A00008"},
            {"emoji suffix", {"C0001\U0001F642", "C0009/X"}, "C", 5, "\U0001F642", "C0002\U0001F642"},
            {"accented prefix", {"\u00C90041"}, "\u00E9", 5, "", "\u00C90042"},
        };
        // The engine is the outer loop, so all rows of one engine follow each other and nextCode()
        // builds just one database per engine. With the loops swapped, it would rebuild at every
        // row.
        for (qotest::Engine e : engines())
            for (const Case& c : cases)
                QTest::newRow(qPrintable(qotest::engineName(e) + QStringLiteral(": ") + QLatin1String(c.name)))
                    << e << c.stored << QString::fromUtf8(c.prefix) << c.totLen << QString::fromUtf8(c.suffix)
                    << QString::fromUtf8(c.expected);
    }
    void nextCode()
    {
        QFETCH(qotest::Engine, engine);
        QFETCH(QStringList, stored);
        QFETCH(QString, prefix);
        QFETCH(int, totLen);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        // The database is built on the first row and again when the engine changes. The old one is
        // released first; otherwise it would live on until the new one had been constructed.
        if (!m_db || m_db->engine() != engine) {
            m_db.reset();
            m_db = std::make_unique<qotest::TestDb>(engine);
            QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
            QVERIFY(createCodeTable(m_db->main()));
        }
        Connection& c = m_db->main();
        // The table is shared by all rows of an engine, so codes left by the previous row must go
        // before this row's codes are stored.
        QVERIFY(c.exec(QStringLiteral("DELETE FROM tstCode")));
        for (const QString& s : stored)
            QVERIFY(addCode(c, s));
        // Starts as false so that the final check passes only if GetNextCode itself reports
        // success.
        bool ok = false;
        // The empty condition numbers over the whole table. No connection is given, yet the codes
        // stored through c must be found, so the call has to end up at the main database.
        QCOMPARE(ClsEntry().GetNextCode("tstCode", "Code", {}, prefix, totLen, suffix, nullptr, &ok), expected);
        QVERIFY(ok);
    }

    void serialPerDocumentCode_data() { QO_ENGINE_DATA(); }
    // One table can hold several independent series. The condition passed to GetNextCode picks the
    // rows that belong to a series, and the next number comes from those rows alone.
    void serialPerDocumentCode()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(createCodeTable(c));
        for (const char* s : {"000001", "000002", "000003"})
            QVERIFY(addCode(c, QLatin1String(s)));
        // These two rows have higher numbers but belong to another document code and another year.
        // If the condition were ignored, the RCHL series of 2425 would continue at 000021 instead
        // of 000004.
        QVERIFY(addCode(c, "000010", "RINW"));
        QVERIFY(addCode(c, "000020", "RCHL", "2324"));
        ClsEntry e;
        // Leaves out the connection and the ok flag. With an empty prefix, all six places are
        // digits.
        const auto serial = [&](const char* dbc, const char* year) {
            return e.GetNextCode("tstCode", "Code",
                                 SqlCond(QStringLiteral("Dbc = ? AND YearId = ?"), {QLatin1String(dbc), QLatin1String(year)}),
                                 QString(), 6, QString());
        };
        QCOMPARE(serial("RCHL", "2425"), QStringLiteral("000004"));
        QCOMPARE(serial("RINW", "2425"), QStringLiteral("000011"));
        // No row has the year 2526, so the series starts at 1 although the table is not empty.
        QCOMPARE(serial("RCHL", "2526"), QStringLiteral("000001"));

        // Issued and stored one after another past 999999, none twice.
        QVERIFY(c.exec(QStringLiteral("DELETE FROM tstCode")));
        // Starting at 999998 makes the loop cross from six digits to seven. Compared as text,
        // "999999" ranks above "1000000", so a text maximum would issue 1000000 a second time.
        QVERIFY(addCode(c, "999998"));
        QStringList issued;
        for (int i = 0; i < 3; ++i) {
            issued << serial("RCHL", "2425");
            // Each code has to be stored before the next is asked for, because the next number is
            // worked out from the stored rows. Without this line the same code would come back
            // three times.
            QVERIFY(addCode(c, issued.last()));
        }
        QCOMPARE(issued, QStringList({"999999", "1000000", "1000001"}));

        // A failing query gives no number.
        bool ok = true;
        // The flag starts as true here, so the call must clear it. A caller can tell failure by
        // the flag as well as by the empty string, which is never a valid code in these tests.
        QVERIFY(e.GetNextCode("tstMissing", "Code", {}, "CH", 6, QString(), nullptr, &ok).isEmpty());
        QVERIFY(!ok);
    }

    // Codes of a prefix outside the basic plane, issued and stored one
    // after another by two stations: none twice.
    void unicodePrefixNeverRepeats_data() { QO_ENGINE_DATA(); }
    void unicodePrefixNeverRepeats()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(createCodeTable(c));
        auto second = db.openSecond();
        QVERIFY(second->isOpen());
        // The emoji takes two UTF-16 units in a QString but is one character, so this prefix is
        // three units and two characters long. A width of 7 must leave five digits; counting units
        // would leave four.
        const QString prefix = QStringLiteral("\U0001F69A\u00E9");
        QStringList issued;
        // The stations take turns, so each number can be right only if a station sees the row the
        // other one has just stored.
        for (Connection* station : {&c, second.get(), &c, second.get()}) {
            bool ok = false;
            issued << ClsEntry().GetNextCode("tstCode", "Code", {}, prefix, 7, QString(), station, &ok);
            QVERIFY(ok);
            QVERIFY(addCode(*station, issued.last()));
        }
        // The issued codes carry the prefix in upper case: the accented letter changes, while the
        // emoji has no case and stays as it is.
        const QString p = prefix.toUpper();
        QCOMPARE(issued, QStringList({p + "00001", p + "00002", p + "00003", p + "00004"}));
    }

    void cartingCode_data() { QO_ENGINE_DATA(); }
    // In this series the prefix is itself a digit, "0". The prefix stays in front and the number
    // behind it grows: 0999 is "0" and 999, so the next code is "0" and 1000, which makes 01000
    // and not 1000.
    void cartingCode()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(createCodeTable(c));
        ClsEntry e;
        const SqlCond csal(QStringLiteral("Dbc = ?"), {QStringLiteral("CSAL")});
        const auto next = [&] { return e.CrtGetNextCode("tstCode", "Code", csal, "0", 4, QString()); };
        QCOMPARE(next(), QStringLiteral("0001"));
        QVERIFY(addCode(c, "0001", "CSAL"));
        QCOMPARE(next(), QStringLiteral("0002"));
        // 0002 was issued but not stored, so 0999 is now the highest row. The gap between 0001 and
        // 0999 is not filled.
        QVERIFY(addCode(c, "0999", "CSAL"));
        QCOMPARE(next(), QStringLiteral("01000"));
        QVERIFY(addCode(c, "01000", "CSAL"));
        QCOMPARE(next(), QStringLiteral("01001"));
        // Without a prefix the width is TotLen, or the stored width for 0.
        QCOMPARE(e.CrtGetNextCode("tstCode", "Code", csal, QString(), 6, QString()), QStringLiteral("001001"));
        QCOMPARE(e.CrtGetNextCode("tstCode", "Code", csal, QString(), 0, QString()), QStringLiteral("01001"));
    }

    void billNo_data() { QO_ENGINE_DATA(); }
    // Bill numbers come from the highest InvId of the rows that match, not from the Code column,
    // which stays Null here. The prefix is kept as typed, so "c" remains in lower case, unlike in
    // GetNextCode.
    void billNo()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(createCodeTable(c));
        ClsEntry e;
        const SqlCond sale(QStringLiteral("Dbc = ?"), {QStringLiteral("SALE")});
        // With no row the number is 1. The width of 5 counts digits only, without the prefix,
        // which gives c00001.
        QCOMPARE(e.GetNextBillNo("tstCode", sale, "c", 5), QStringLiteral("c00001"));
        // The highest value is stored in the middle, so the result 11 shows that the maximum
        // counts and not the row stored last. The 500 stored next belongs to CSAL and must not
        // count.
        for (int id : {9, 10, 3})
            QVERIFY(c.exec(QStringLiteral("INSERT INTO tstCode (Dbc, InvId) VALUES ('SALE', ?)"), {id}));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstCode (Dbc, InvId) VALUES ('CSAL', 500)")));
        QCOMPARE(e.GetNextBillNo("tstCode", sale, "c", 5), QStringLiteral("c00011"));
        // The width is a minimum: 11 has two digits and is not cut down to one.
        QCOMPARE(e.GetNextBillNo("tstCode", sale, "", 1), QStringLiteral("11"));
    }

    void checks_data() { QO_ENGINE_DATA(); }
    void checks()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstParty (Id INTEGER PRIMARY KEY, Name VARCHAR(30), City VARCHAR(30))")));
        // The doubled apostrophe is SQL quoting, so the stored name is O'Neil Stones. Its Null
        // city is used further down to tell an empty value from a failed read.
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstParty (Id, Name, City) VALUES (1, 'O''Neil Stones', NULL), "
                                      "(2, 'Rock Co', 'Surat')")));
        Ui::ScriptedUi ui;
        ClsEntry e;
        // The holder owns both edits as their parent. It is never shown, but focusWidget() still
        // names the child that last had setFocus() called on it, so focus can be checked without
        // an active window.
        QWidget holder;
        auto* txtName = new QLineEdit(&holder);
        auto* other = new QLineEdit(&holder);
        const Dialect& d = c.dialect();

        // No match: nothing shown, the focus stays.
        other->setFocus();
        // The dialect supplies the comparison that ignores case. The second part leaves out the
        // record being edited: "rock co" with Id 2 finds nothing because row 2 is itself, while a
        // search with Id 0 leaves out none of the stored rows.
        const QString cond = d.ciEquals(QStringLiteral("Name")) + QStringLiteral(" AND Id <> ?");
        QVERIFY(!e.CheckDuplicate("tstParty", SqlCond(cond, {QStringLiteral("Granite"), 0}), "Party Name", txtName));
        QVERIFY(ui.shown().empty());
        QCOMPARE(holder.focusWidget(), other);
        // The record being edited does not find itself.
        QVERIFY(!e.CheckDuplicate("tstParty", SqlCond(cond, {QStringLiteral("rock co"), 2}), "Party Name", txtName));
        // A name with an apostrophe is a value like any other.
        QVERIFY(e.CheckDuplicate("tstParty", SqlCond(cond, {QStringLiteral("o'neil stones"), 2}), "Party Name", txtName));
        QCOMPARE(ui.messages(),
                 QStringList{QStringLiteral("This Party Name Already Exists. Enter Some Other value for Party Name")});
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QCOMPARE(holder.focusWidget(), txtName);

        ui.clear();
        // The last argument asks for a message when the entry is in use. Nothing matches Id 7, so
        // even with true nothing may be shown; the next call finds its row but is told to stay
        // silent.
        QVERIFY(!e.IsUsed("tstParty", SqlCond(QStringLiteral("Id = ?"), {7}), true));
        QVERIFY(e.IsUsed("tstParty", SqlCond(QStringLiteral("Id = ?"), {2}), false));
        QVERIFY(ui.shown().empty());
        QVERIFY(e.IsUsed("tstParty", SqlCond(QStringLiteral("Id = ?"), {2}), true));
        QCOMPARE(ui.last()->text, QStringLiteral("The Entry you are Trying to Delete is used  any Where in Transaction.\r"
                                                 " So First Remove Link of this Entry and then try to Delete"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        QCOMPARE(ui.last()->title, QStringLiteral("Error"));

        // The connection given is the one asked: the local database has no such row.
        QVERIFY(db.local().exec(QStringLiteral("CREATE TABLE tstParty (Id INTEGER PRIMARY KEY, Name VARCHAR(30))")));
        QVERIFY(!e.IsUsed("tstParty", SqlCond(QStringLiteral("Id = ?"), {2}), true, &db.local()));

        // The marker text stands for a read that failed. A Null city and a missing row must both
        // give an empty string instead, so neither is mistaken for an error.
        QCOMPARE(e.GetRelatedValue("tstParty", "City", SqlCond(QStringLiteral("Id = ?"), {2})).value_or(QStringLiteral("<not read>")), QStringLiteral("Surat"));
        QCOMPARE(e.GetRelatedValue("tstParty", "City", SqlCond(QStringLiteral("Id = ?"), {1})).value_or(QStringLiteral("<not read>")), QString());
        QCOMPARE(e.GetRelatedValue("tstParty", "City", SqlCond(QStringLiteral("Id = ?"), {9})).value_or(QStringLiteral("<not read>")), QString());
    }

    void returnValue_data() { QO_ENGINE_DATA(); }
    void returnValue()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        // Amounts are decimal columns with two places, and Freight is left Null so that formulas
        // can be tried with and without COALESCE.
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstBill (id INTEGER PRIMARY KEY, Amount NUMERIC(18,2), "
                                      "Rate NUMERIC(18,2), Freight NUMERIC(18,2))")));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstBill (id, Amount, Rate, Freight) VALUES (1, 1000.20, 2.5, NULL)")));
        ClsEntry e;
        const SqlCond one(QStringLiteral("id = ?"), {1});
        // 1000.20 * 2.5 / 100 is exactly 25.005. The value is compared as text, so any binary
        // floating-point noise or early rounding to two places would show.
        entry::FormulaResult r = e.ReturnValue("Amount * Rate / 100", "tstBill", one);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.value.toString(), QStringLiteral("25.005"));
        // Rounding 25.005 to two places goes away from zero and gives 25.01, and COALESCE turns
        // the Null freight into 0. The names are written in lower case on purpose: they must still
        // find their columns.
        r = e.ReturnValue("round(amount*rate/100, 2) + COALESCE(Freight, 0)", "tstBill", one);
        QCOMPARE(r.value.toString(), QStringLiteral("25.01"));
        // No row: 0.
        r = e.ReturnValue("Amount", "tstBill", SqlCond(QStringLiteral("id = ?"), {2}));
        // The ok flag separates this 0 for a missing row from a formula that could not be worked
        // out.
        QVERIFY(r.ok);
        QVERIFY(r.value.isZero());
        // A Null value and a name the row lacks reach the caller as failures.
        r = e.ReturnValue("Amount + Freight", "tstBill", one);
        QVERIFY(!r.ok);
        r = e.ReturnValue("Amount; DROP TABLE tstBill", "tstBill", one);
        QVERIFY(!r.ok);
        // The table must still exist, which shows that the text after the semicolon was not run as
        // a statement. An unanswered hasTable() would fail this comparison too.
        QCOMPARE(c.hasTable("tstBill"), std::optional<bool>(true));
    }

    // In these formulas a is 10, b is 3 and n is Null, as the resolver in formula() defines them.
    // For example, "-a - -2" is -10 + 2 = -8, and "a / (b - 3)" divides by 0. Rows that must fail
    // leave the value empty, since it is not compared for them.
    void formula_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("value");
        QTest::newRow("number") << "42" << true << "42";
        QTest::newRow("precedence") << "2 + 3 * 4" << true << "14";
        QTest::newRow("brackets") << "(2 + 3) * 4" << true << "20";
        QTest::newRow("signs") << "-a - -2" << true << "-8";
        QTest::newRow("decimal halves") << "a * 2.5 / 100" << true << "0.25";
        QTest::newRow("quoted names") << "[a] + \"B\"" << true << "13";
        // Halves go away from zero, so 2.5 becomes 3; rounding halves to the even number would
        // give 2.
        QTest::newRow("round half away") << "ROUND(2.5)" << true << "3";
        QTest::newRow("abs") << "abs(-a)" << true << "10";
        QTest::newRow("null spreads") << "a + n" << false << "";
        QTest::newRow("coalesce") << "COALESCE(n, b, 1)" << true << "3";
        QTest::newRow("division by zero") << "a / (b - 3)" << false << "";
        QTest::newRow("unknown name") << "a + zz" << false << "";
        QTest::newRow("unknown function") << "SLEEP(5)" << false << "";
        QTest::newRow("trailing text") << "a b" << false << "";
        QTest::newRow("unclosed") << "(a + 1" << false << "";
        QTest::newRow("empty") << "  " << false << "";
    }
    void formula()
    {
        QFETCH(QString, formula);
        QFETCH(bool, ok);
        QFETCH(QString, value);
        // The resolver has three answers the evaluator must keep apart: a value, a typed Null for
        // a known name without a value, and nullopt for a name that does not exist. COALESCE can
        // step over the Null. Lowering the case lets "B" find b.
        const auto resolve = [](const QString& name) -> std::optional<QVariant> {
            const QString n = name.toLower();
            if (n == QLatin1String("a"))
                return QVariant(10);
            // Given as text on purpose: a number that arrives as a string must count as 3 in sums.
            if (n == QLatin1String("b"))
                return QVariant(QStringLiteral("3"));
            if (n == QLatin1String("n"))
                return QVariant(QMetaType::fromType<int>());
            return std::nullopt;
        };
        const entry::FormulaResult r = entry::evaluateFormula(formula, resolve);
        QCOMPARE(r.ok, ok);
        if (ok)
            QCOMPARE(r.value.toString(), value);
        else
            QVERIFY(!r.error.isEmpty());
    }

    void errorMessages_data()
    {
        QTest::addColumn<double>("num");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("message");
        // Most messages begin with this line about saving. The "in use" message has its own line
        // about deleting, and an unknown number shows the description alone.
        const QString save = QStringLiteral("Record cannot be save because of \r\n");
        // The number -2147217887 stands for both a value that is too long and a duplicate. The
        // description decides: one starting with "The field is too small" gives the length
        // message, while "Duplicate" gives "Record already exist."
        QTest::newRow("too small") << -2147217887.0 << "The field is too small to accept the data."
                                   << save + "Data you have entered is too big to accept for database\r\n"
                                             "Please check each field you had entered. And try to Dicrease the lenghth "
                                             "of data you had entered. Or contact your software vendor.";
        // The 100 in the last sentence is taken from "character varying(100)" in the description.
        // Without such a length, as in the row above, that sentence is left out.
        QTest::newRow("too long, the server's length told")
            << -2147217887.0
            << "The field is too small to accept the amount of data you attempted to add. "
               "ERROR:  value too long for type character varying(100)"
            << save
                   + "Data you have entered is too big to accept for database\r\n"
                     "Please check each field you had entered. And try to Dicrease the lenghth "
                     "of data you had entered. Or contact your software vendor.\r\n"
                     "A text you have entered is longer than the 100 characters its field holds.";
        QTest::newRow("exists") << -2147217887.0 << "Duplicate" << save + "Record already exist.";
        QTest::newRow("refused value") << -2147217873.0 << "null value in column \"kind\""
                                       << save
                                              + "A field that must be filled is empty, or holds a value the "
                                                "database does not take.\r\n"
                                                "Please check each field you had entered. Or contact your software "
                                                "vendor.";
        QTest::newRow("mismatch") << -2147352571.0 << "Type mismatch"
                                  << save + "Data format you had entered is mismatching with database\r\n"
                                            "1.) Check the each field that can be numeric and you had entered a "
                                            "alphabet in it\r\n"
                                            "2.) Check the each Date field weather date is entered correctly or not\r\n"
                                            "Or contact your software vendor.";
        QTest::newRow("in use") << -2147467259.0 << "Reference"
                                << QStringLiteral("Record cannot be Delete because of \r\n"
                                                  "Record you are going to delete is used some where in transaction\r\n"
                                                  "So first remove the link of this record and try again to delete.");
        QTest::newRow("other") << 5.0 << "Disk full" << "Disk full";
    }
    void errorMessages()
    {
        QFETCH(double, num);
        QFETCH(QString, desc);
        QFETCH(QString, message);
        Ui::ScriptedUi ui;
        // GenerateErr both returns the text and shows it. The list comparison that follows also
        // requires that it is shown exactly once.
        QCOMPARE(ClsEntry().GenerateErr(num, desc), message);
        QCOMPARE(ui.messages(), QStringList{message});
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
    }

    void realDatabaseErrors_data() { QO_ENGINE_DATA(); }
    // Each case makes the engine fail for real, then follows the error through classifyDbError,
    // errNumFor and GenerateErr. This ties the codes and texts the drivers report to the kinds
    // that the table in classifyTable lists by hand.
    void realDatabaseErrors()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        const bool pg = c.dialect().isPg();
        // The columns are chosen so that each can be broken in its own way: the key and the unique
        // name by repeats, Name by length, Qty and Day by type or range, and Kind by Null.
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstParent (Id INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(5) UNIQUE, "
                                      "Qty INTEGER, Day DATE, Kind VARCHAR(2) NOT NULL DEFAULT 'A')")));
        // SQLite checks REFERENCES only on connections where foreign keys are switched on. The two
        // InUse cases below can fail as expected only if that holds for this connection.
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstChild (Id INTEGER PRIMARY KEY, ParentId INTEGER "
                                      "REFERENCES tstParent(Id))")));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstParent (Id, Name) VALUES (1, 'abc')")));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstChild (Id, ParentId) VALUES (1, 1)")));

        using K = entry::DbErrorKind;
        struct Provoked {
            const char* what;
            QString sql;
            QVariantList values;
            K kind;
            double num;
        };
        // Each statement must be refused, so the stored rows stay as they are and the cases do not
        // affect each other. Deleting a parent in use and adding a child without a parent both
        // break the same foreign key, and so share the kind InUse.
        QList<Provoked> cases = {
            {"duplicate key",
             "INSERT INTO tstParent (Id, Name) VALUES (1, 'xyz')",
             {},
             K::Duplicate,
             entry::ErrFieldOrDuplicate},
            {"duplicate unique value",
             "INSERT INTO tstParent (Id, Name) VALUES (2, ?)",
             {QStringLiteral("abc")},
             K::Duplicate,
             entry::ErrFieldOrDuplicate},
            {"row in use", "DELETE FROM tstParent WHERE Id = 1", {}, K::InUse, entry::ErrUsedElsewhere},
            {"missing parent",
             "INSERT INTO tstChild (Id, ParentId) VALUES (2, 99)",
             {},
             K::InUse,
             entry::ErrUsedElsewhere},
            {"Null in a required column",
             "INSERT INTO tstParent (Id, Kind) VALUES (7, NULL)",
             {},
             K::Refused,
             entry::ErrValueRefused},
        };
        if (pg) {
            // "toolongname" has 11 characters for a field of 5, and 99999999999 exceeds the
            // INTEGER limit of 2147483647. Both count as TooLong. February has no 31st, so the
            // date counts as a type mismatch.
            cases << Provoked{"too long", "INSERT INTO tstParent (Id, Name) VALUES (3, ?)", {QStringLiteral("toolongname")},
                              K::TooLong, entry::ErrFieldOrDuplicate}
                  << Provoked{"number out of range", "INSERT INTO tstParent (Id, Qty) VALUES (4, 99999999999)", {},
                              K::TooLong, entry::ErrFieldOrDuplicate}
                  << Provoked{"letters in a number", "INSERT INTO tstParent (Id, Qty) VALUES (5, 'abc')", {},
                              K::TypeMismatch, entry::ErrTypeMismatch}
                  << Provoked{"no date", "INSERT INTO tstParent (Id, Day) VALUES (6, ?)", {QStringLiteral("31-02-2024")},
                              K::TypeMismatch, entry::ErrTypeMismatch};
        } else {
            // SQLite keeps any text in a text column and any value in a
            // number column; only the row key insists on a number.
            cases << Provoked{"letters in the row key", "INSERT INTO tstChild (Id) VALUES ('abc')", {},
                              K::TypeMismatch, entry::ErrTypeMismatch};
        }
        ClsEntry e;
        for (const Provoked& p : cases) {
            // The error is read from the connection afterwards, so the classifying calls must
            // follow this failed statement before anything else runs on c.
            QVERIFY2(!c.exec(p.sql, p.values), p.what);
            const K kind = entry::classifyDbError(c.engine(), c.errorCode(), c.errorText());
            QVERIFY2(kind == p.kind, qPrintable(QStringLiteral("%1: code %2, %3").arg(p.what, c.errorCode(), c.errorText())));
            const entry::ErrNumDesc n = entry::errNumFor(c);
            QCOMPARE(n.num, p.num);
            Ui::ScriptedUi ui;
            const QString shown = e.GenerateErr(c);
            // The description has to be passed along with the number, because Duplicate and
            // TooLong share ErrFieldOrDuplicate and differ only in the description from errNumFor.
            QCOMPARE(shown, entry::errorMessage(p.num, n.desc));
            if (kind == K::Other)
                QCOMPARE(shown, c.errorText());
            else
                QVERIFY2(!shown.contains(c.errorText()), p.what); // never the engine's own words
            // Found by the name of the case, so the name here and in the list must stay equal or
            // the check is silently skipped. The 5 comes from VARCHAR(5) of the Name column.
            if (QLatin1String(p.what) == QLatin1String("too long"))
                QVERIFY2(shown.endsWith("A text you have entered is longer than the 5 characters its field holds."),
                         qPrintable(shown));
            QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        }
        // The too-long message on the server engine is the "too big" text.
        if (pg)
            QVERIFY(entry::errorMessage(entry::ErrFieldOrDuplicate,
                                        entry::errNumFor(K::TooLong, "x").desc).contains("too big to accept"));
        // A value the engine refuses is never shown in the engine's words.
        {
            Ui::ScriptedUi ui;
            QVERIFY(!c.exec(QStringLiteral("INSERT INTO tstParent (Id, Kind) VALUES (8, NULL)")));
            QVERIFY(!e.GenerateErr(c).contains(c.errorText()));
        }

        // A connection that was closed, or that the server dropped.
        std::unique_ptr<Connection> second = db.openSecond();
        QVERIFY(second->isOpen());
        // The second connection asks for its own process id and c ends that process. Its next
        // statement must then fail with an error classed as Connection, while c stays usable.
        if (pg) {
            QVariant pid = second->scalar(QStringLiteral("SELECT pg_backend_pid()"));
            QVERIFY(c.exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}));
            QVERIFY(!second->exec(QStringLiteral("SELECT 1")));
            QCOMPARE(entry::classifyDbError(second->engine(), second->errorCode(), second->errorText()),
                     K::Connection);
        }
        // From here on the connection is closed on this side, so the failure comes without any
        // answer from the engine. It must be classed the same way on both engines.
        second->close();
        QVERIFY(!second->exec(QStringLiteral("SELECT 1")));
        QCOMPARE(entry::classifyDbError(second->engine(), second->errorCode(), second->errorText()), K::Connection);
        // For a lost connection the description keeps the connection's own error text, unlike the
        // kinds above whose messages hide it.
        QCOMPARE(entry::errNumFor(*second).desc, second->errorText());
    }

    void classifyTable_data()
    {
        using E = Dialect::Engine;
        using K = entry::DbErrorKind;
        // Engine and kind travel as int, so these enums need no metatype declaration;
        // classifyTable() casts the engine back before the call.
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("sqlite too big") << int(E::SQLite) << "18" << "string or blob too big" << int(K::TooLong);
        // 19 is SQLite's general constraint code, so only the text can tell a repeated key from a
        // broken reference or a missing value. The extended codes carry the detail themselves: 275
        // is 19 + 256 for CHECK and 1299 is 19 + 5 * 256 for NOT NULL.
        QTest::newRow("sqlite primary constraint") << int(E::SQLite) << "19" << "UNIQUE constraint failed: t.a"
                                                   << int(K::Duplicate);
        QTest::newRow("sqlite primary fk") << int(E::SQLite) << "19" << "FOREIGN KEY constraint failed" << int(K::InUse);
        QTest::newRow("sqlite check") << int(E::SQLite) << "275"
                                      << "CHECK constraint failed" << int(K::Refused);
        QTest::newRow("sqlite not null") << int(E::SQLite) << "1299"
                                         << "NOT NULL constraint failed: t.a" << int(K::Refused);
        QTest::newRow("sqlite constraint, text only") << int(E::SQLite) << "19"
                                                      << "NOT NULL constraint failed: t.a" << int(K::Refused);
        QTest::newRow("sqlite cannot open") << int(E::SQLite) << "14" << "unable to open" << int(K::Connection);
        // A locked database is not a lost connection, so it falls into Other, as the deadlock of
        // the server engine does below.
        QTest::newRow("sqlite busy") << int(E::SQLite) << "5" << "database is locked" << int(K::Other);
        // The text is empty in this row and the next two, so the SQLSTATE alone must decide. Its
        // first two characters are the class, and 08 is the class of connection errors.
        QTest::newRow("pg connection class") << int(E::PostgreSQL) << "08006" << "" << int(K::Connection);
        QTest::newRow("pg shutdown") << int(E::PostgreSQL) << "57P01" << "" << int(K::Connection);
        QTest::newRow("pg datetime overflow") << int(E::PostgreSQL) << "22008" << "" << int(K::TypeMismatch);
        QTest::newRow("pg not null") << int(E::PostgreSQL) << "23502"
                                     << "null value" << int(K::Refused);
        QTest::newRow("pg check") << int(E::PostgreSQL) << "23514"
                                  << "violates check" << int(K::Refused);
        QTest::newRow("pg bad character") << int(E::PostgreSQL) << "22021"
                                          << "invalid byte sequence" << int(K::TypeMismatch);
        QTest::newRow("pg too long for an index") << int(E::PostgreSQL) << "54000"
                                                  << "index row size" << int(K::TooLong);
        QTest::newRow("pg deadlock") << int(E::PostgreSQL) << "40P01"
                                     << "deadlock detected" << int(K::Other);
        // "closed" is not an SQLSTATE but a word in the code field, and must still be recognised
        // as a connection error.
        QTest::newRow("closed") << int(E::PostgreSQL) << "closed" << "not open" << int(K::Connection);
    }
    void classifyTable()
    {
        QFETCH(int, engine);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QCOMPARE(int(entry::classifyDbError(Dialect::Engine(engine), code, text)), kind);
    }

    void validText_data()
    {
        // The text is what the field holds before the key arrives. The result is the key that is
        // left afterwards: unchanged if accepted, 0 if refused.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("backspace always") << 1 << "" << 8 << 8;
        QTest::newRow("digit, type 1") << 1 << "" << int('7') << int('7');
        QTest::newRow("letter, type 1") << 1 << "" << int('a') << 0;
        QTest::newRow("point, type 1") << 1 << "" << int('.') << 0;
        QTest::newRow("first point, type 2") << 2 << "1" << int('.') << int('.');
        QTest::newRow("second point, type 2") << 2 << "1.5" << int('.') << 0;
        QTest::newRow("minus, type 2") << 2 << "" << int('-') << 0;
        QTest::newRow("any key, type 0") << 0 << "" << int('x') << int('x');
    }
    void validText()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(int, result);
        QLineEdit tb(text);
        // ValidText changes key in place, so the comparison below looks at the same variable that
        // was passed in.
        ClsEntry().ValidText(&tb, type, key);
        QCOMPARE(key, result);
    }

    // Checks the same rules through real key events, so the installed filter must also stop
    // refused keys from reaching the field.
    void validTextTyped()
    {
        QLineEdit tb;
        ClsEntry::installValidText(&tb, 2);
        // The second point is refused, which leaves 1.5. Backspace then makes it "1.", the x is
        // refused and the 7 is accepted, giving 1.7.
        QTest::keyClicks(&tb, QStringLiteral("1.5."));
        QCOMPARE(tb.text(), QStringLiteral("1.5"));
        QTest::keyClick(&tb, Qt::Key_Backspace);
        QTest::keyClicks(&tb, QStringLiteral("x7"));
        QCOMPARE(tb.text(), QStringLiteral("1.7"));
        QLineEdit whole;
        ClsEntry::installValidText(&whole, 1);
        QTest::keyClicks(&whole, QStringLiteral("12.5kg3"));
        // Type 1 takes digits only. The point and the letters are dropped one by one and the
        // digits around them close up, so 12.5kg3 becomes 1253.
        QCOMPARE(whole.text(), QStringLiteral("1253"));
    }

    void onlineConnection()
    {
        qotest::TestHome home;
        Ui::ScriptedUi ui;
        AppEnv::forceInternet(false);
        // Set to true first, so the check below passes only if the call itself clears the flag.
        // The second half relies on that cleared flag in the same way when it expects true.
        ls().IsOnline = true;
        ClsEntry().Online_Connection(0);
        QVERIFY(!ls().IsOnline);
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("Your Internet Connection Not Abaliable ...\r\n"
                                                           "Please Check Your Internet Connection..")});
        QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        // Removes the message of the offline half; otherwise the final check that nothing was
        // shown would fail.
        ui.clear();
        AppEnv::forceInternet(true);
        ClsEntry().Online_Connection(0);
        QVERIFY(ls().IsOnline);
        QVERIFY(ui.shown().empty());
    }
};

// Supplies main() with the application object that the line edits need. The moc include after it
// is required because the Q_OBJECT class is declared in a .cpp file and not in a header.
QTEST_MAIN(tst_EntryNumbers)
#include "tst_entry_numbers.moc"
