// The quarry registers: the Form G2 register of production entries and the
// inward register with its vehicle and driver summaries, driven from their
// windows.
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "statutory/quarrybooks/QuarryBookWindows.h"
#include "statutory/quarrybooks/QuarryBooks.h"

#include <QLabel>
#include <QTest>

namespace {

bool pass(Connection& c, int id, const QDate& d, const QString& rpno, double tons, const QString& truck,
          const QString& driver = QStringLiteral("RAMU"), int mine = 7)
{
    return c.exec(QStringLiteral("INSERT INTO royal (Id, dbc, Date, rpno, FromPass, toPass, Part1Qty, Fara, tqty, "
                                 "TrNo, DName, Mcode, Pcode, Icode) VALUES (?, 'PROD', ?, ?, ?, ?, 10, 2, ?, ?, ?, ?, "
                                 "11, 21)"),
                  {id, d, rpno, rpno, rpno, tons, truck, driver, mine});
}

bool seed(Connection& c)
{
    const QDate may(2024, 5, 12);
    return c.exec("INSERT INTO mmast (mcode, mname) VALUES (7, 'HILL MINE')") &&
           c.exec("INSERT INTO pmast (pcode, pname) VALUES (11, 'SHREE BUILDERS')") &&
           c.exec("INSERT INTO pmast (pcode, pname) VALUES (12, 'RAM TRADERS')") &&
           pass(c, 1, may, QStringLiteral("100"), 20, QStringLiteral("GJ01A")) &&
           pass(c, 2, may, QStringLiteral("99"), 10, QStringLiteral("GJ01A"), QStringLiteral("SHAM")) &&
           pass(c, 3, QDate(2024, 5, 13), QStringLiteral("101"), 5, QStringLiteral("GJ02B")) &&
           pass(c, 4, may, QStringLiteral("7"), 3, QStringLiteral("GJ03C"), QStringLiteral("RAMU"), 8) &&
           pass(c, 5, may, QString(), 4, QStringLiteral("GJ01A")) &&
           // GJ01A is listed twice among the owners' vehicles.
           c.exec("INSERT INTO tmastinw (trno, pcode) VALUES ('GJ01A', 11)") &&
           c.exec("INSERT INTO tmastinw (trno, pcode) VALUES ('GJ01A', 11)");
}

QStringList column(const Grid* g, int c)
{
    QStringList out;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        out << g->gridModel()->text(r, c);
    return out;
}

bool runPeriod(qotest::WindowDriver& d, const QString& mine)
{
    return d.set("cmbMcode", mine) && d.set("txtFDate", QStringLiteral("01-05-2024")) &&
           d.set("txtTDate", QStringLiteral("31-05-2024")) && d.press("cmdDetail");
}

} // namespace

class TestQuarryBooks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerQuarryBookWindows(); }
    void formG2();
    void avak_data() { QO_ENGINE_DATA(); }
    void avak();
};

void TestQuarryBooks::formG2()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(seed(CnYear()));
    Ui::ScriptedUi ui;
    rptFormHPatrak w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QCOMPARE(d.read("cmbMcode"), QStringLiteral("HILL MINE")); // the list's first quarry
    // The register's title stands from the opening, bold above the grid.
    QCOMPARE(d.read("lblHead"), QStringLiteral("Form-G2"));
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("lblHead"))->font().bold());
    // Under it the line that says what the register is, in its own look:
    // bold 12-point Times New Roman, centred, also once a run names the
    // quarry and the month there.
    const auto* name = w.findChild<QLabel*>(QStringLiteral("lblName"));
    QVERIFY(name && name->isVisible());
    QCOMPARE(name->text(), QStringLiteral("Material Outward for the Month"));
    const auto ownLook = [name] {
        return name->font().bold() && name->font().family() == QLatin1String("Times New Roman")
               && name->font().pointSizeF() == 12.0 && name->alignment() == Qt::AlignCenter;
    };
    QVERIFY(ownLook());
    QVERIFY(runPeriod(d, QStringLiteral("HILL MINE")));
    QCOMPARE(ui.messages(), QStringList());
    // One day's entries by their first pass as a number (99 before 100),
    // an entry without one first.
    QCOMPARE(column(w.grid(), 2), QStringList({"", "99", "100", "101", "Total Production"}));
    QCOMPARE(column(w.grid(), 7), QStringList({"4.000", "10.000", "20.000", "5.000", ""}));
    // Without the supervisor mode the total stands in the eleventh column.
    QCOMPARE(w.grid()->cols(), 11);
    QCOMPARE(column(w.grid(), 10).last(), QStringLiteral("39.000"));
    // The title stays for the output windows.
    QCOMPARE(d.read("lblHead"), QStringLiteral("Form-G2"));
    QCOMPARE(d.read("lblName"), QStringLiteral("Material Inward of HILL MINE for the Month May"));
    QVERIFY(ownLook());

    // An empty quarry box is noted on leaving it; the register then lists
    // the entries of no quarry, here none, and no total row.
    QVERIFY(d.set("cmbMcode", QString()));
    QVERIFY(d.set("txtFDate", QStringLiteral("01-05-2024")));
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("Empty Quarry Name not Allowed !!!")});
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(w.grid()->rows(), w.grid()->fixedRows());
}

void TestQuarryBooks::avak()
{
    QO_ENGINE_DB(db);
    QVERIFY(seed(CnYear()));
    Ui::ScriptedUi ui;
    rptAvakRegister w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QVERIFY(d.set("txtRate", QStringLiteral("10")));
    QVERIFY(runPeriod(d, QStringLiteral("HILL MINE")));
    QCOMPARE(ui.messages(), QStringList());
    // Every pass of the mine once, whatever the vehicle list holds; a pass
    // without a number is left out; 100 is book 1, 101 book 2.
    QCOMPARE(column(w.grid(), 2), QStringList({"99", "100", "101", ""}));
    QCOMPARE(column(w.grid(), 7), QStringList({"1", "1", "2", ""}));
    QCOMPARE(column(w.grid(), 4).first(), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(column(w.grid(), 6).last(), QStringLiteral("35.000"));
    QCOMPARE(column(w.grid(), 8).first(), QStringLiteral("HILL MINE"));
    const Grid* s = w.summaryGrid();
    QCOMPARE(column(s, 0), QStringList({"GJ01A", "GJ02B", "Total"}));
    QCOMPARE(column(s, 1), QStringList({"2", "1", "3"}));
    QCOMPARE(column(s, 2), QStringList({"30.000", "5.000", "35.000"}));
    QCOMPARE(column(s, 4), QStringList({"300.00", "50.00", "350.00"}));

    // The owner narrows the register and the vehicle summary to its vehicles.
    QVERIFY(d.set("cmbParty", QStringLiteral("SHREE BUILDERS")));
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(column(w.grid(), 2), QStringList({"99", "100", ""}));
    QCOMPARE(column(s, 0), QStringList({"GJ01A", "Total"}));
    // The driver summary counts trips per driver, whatever the owner.
    QVERIFY(d.press("opt2"));
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(column(s, 0), QStringList({"RAMU", "SHAM", "Total"}));
    QCOMPARE(column(s, 1), QStringList({"2", "1", "3"}));
    QCOMPARE(ui.messages(), QStringList());

    // A pass whose party the party master lacks is listed without a name,
    // and counted.
    QVERIFY(CnYear().exec(QStringLiteral("INSERT INTO royal (Id, dbc, Date, rpno, tqty, TrNo, DName, Mcode, Pcode) "
                                         "VALUES (6, 'PROD', ?, '102', 2, 'GJ01A', 'RAMU', 7, 99)"),
                          {QDate(2024, 5, 13)}));
    QVERIFY(d.press("cmdDetail"));
    QCOMPARE(column(w.grid(), 2), QStringList({"99", "100", "102", ""}));
    QCOMPARE(column(w.grid(), 4), QStringList({"SHREE BUILDERS", "SHREE BUILDERS", "", ""}));
    QCOMPARE(column(w.grid(), 8), QStringList({"HILL MINE", "HILL MINE", "HILL MINE", ""}));
    QCOMPARE(column(w.grid(), 6).last(), QStringLiteral("32.000"));
    QCOMPARE(ui.messages(), QStringList());
}

QTEST_MAIN(TestQuarryBooks)
#include "tst_quarry_books.moc"
