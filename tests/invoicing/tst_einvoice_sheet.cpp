// The rows of the offline e-invoice spreadsheet: a bill's row cell by cell
// (value forms: upper case, two decimals, whole rupees with halves to the
// even rupee, a number), the item rows with their shares of the bill's
// figures, a bill without lines; the workbook of three sheets written from
// the third sheet's fifth row and read back; the stored bills exported item
// wise; bills of the older column set exported bill and item wise from
// their own columns; a bill that cannot be read stops the export before
// anything is written.
#include "EInvoiceFixture.h"
#include "InvoiceDbFixture.h"
#include "TestDb.h"
#include "XlsxRead.h"
#include "core/older/OlderSales.h"
#include "invoicing/einvoice/EInvoiceRun.h"
#include "invoicing/einvoice/EInvoiceSheet.h"
#include "platform/xlsx/SheetCanvas.h"

#include <QFile>
#include <QTest>

using namespace einvoice;
using fixture::dec;
using fixture::group;

namespace {

// The row as "column=value" texts; a number as "#value".
QStringList cellsOf(const SheetRow& row)
{
    // The # keeps a numeric cell apart from a text cell with the same digits: 6=#12 is the number
    // 12, 6=12 would be a text. Columns without a cell do not appear at all.
    QStringList out;
    for (const SheetCell& c : row)
        out << QStringLiteral("%1=%2").arg(c.col).arg(c.number ? "#" + QString::number(*c.number) : c.text);
    return out;
}

BillSource billWithRates()
{
    // The second rate has a third decimal on purpose: it shows the rounding to two decimals both
    // in the average rate of the bill row and in the rate of the item row.
    BillSource b = fixture::completeBill("00012/24-25");
    b.groups[0].rate = dec("500");
    b.groups[1].rate = dec("400.005");
    b.sgstP = b.cgstP = dec("2.5");
    return b;
}

} // namespace

// The row tests build their bills in memory, and each test that needs stored bills opens a TestDb
// of its own, so no test relies on what another one left behind.
class TestEInvoiceSheet : public QObject {
    Q_OBJECT

private slots:
    void billRow();
    void wholeRupeesHalfToEven_data();
    void wholeRupeesHalfToEven();
    void billWithoutLinesOrParty();
    void itemRows();
    void workbookLayout();
    void storedBillsItemWise();
    void olderColumnBills();
    void unreadableBillWritesNothing();
    void safeFileName_data();
    void safeFileName();
};

void TestEInvoiceSheet::billRow()
{
    // The number 00012/24-25 becomes the numeric cell 12. Column 61 is the lines plus the royalty,
    // 11705.00 + 1232.50 = 12937.50; with both taxes of 323.44 and the round-off of -0.38 that
    // makes 13584.00. The tax cells show 323.00, but the total is the bill's own amount and is not
    // added up from the rounded taxes. Column 46 is the sum of both rates, 2.5 + 2.5.
    const BillSource b = billWithRates();
    // 11705.00 of lines, 1232.50 of royalty, SGST and CGST 323.44 each,
    // round-off -0.38: 13584.00.
    QCOMPARE(cellsOf(BillWiseRow(b)),
             QStringList({"1=B2B", "4=No", "5=Tax Invoice", "6=#12", "7=15/04/2024", "8=24AABCR5678M1ZV",
                          "9=RUDRA INFRA PROJECTS", "10=RUDRA INFRA PROJECTS", "11=GUJARAT",
                          "12=12 SARDAR PATEL RING ROAD", "13=OPP. WATER TANK", "14=AHMEDABAD", "15=380054",
                          "16=GUJARAT", "17=9825012345", "25=24AABCR5678M1ZV", "26=RUDRA INFRA PROJECTS",
                          "28=12 SARDAR PATEL RING ROAD", "29=OPP. WATER TANK", "30=12 SARDAR PATEL RING ROAD",
                          "31=380054", "32=GUJARAT", "33=1", "34=Metal 20 mm", "36=25171010", "38=18.45",
                          // (500 + 400.005) / 2 = 450.0025
                          "41=450.00", "42=11705.00", "45=11705.00", "46=5.00", "47=323.00", "48=323.00", "49=0.00",
                          "57=13584.00", "61=12937.50", "62=323.00", "63=323.00", "64=0.00", "68=0.00", "69=-0.38",
                          "70=13584.00", "85=Regular"}));
}

void TestEInvoiceSheet::wholeRupeesHalfToEven_data()
{
    QTest::addColumn<QString>("sgst");
    QTest::addColumn<QString>("igst");
    QTest::addColumn<QStringList>("cells"); // columns 47, 49, 62 and 64
    // Rounding halves up would give 13 for 12.5, so this row and the next together prove the rule
    // of the even rupee. Columns 47 and 62 carry the SGST and 49 the IGST in whole rupees, while
    // column 64 keeps the paise of the IGST.
    QTest::newRow("12.5 to 12") << "12.5" << "12.5" << QStringList{"12.00", "12.00", "12.00", "12.50"};
    QTest::newRow("13.5 to 14") << "13.5" << "13.5" << QStringList{"14.00", "14.00", "14.00", "13.50"};
    QTest::newRow("12.51 to 13") << "12.51" << "0.49" << QStringList{"13.00", "0.00", "13.00", "0.49"};
}

void TestEInvoiceSheet::wholeRupeesHalfToEven()
{
    QFETCH(QString, sgst);
    QFETCH(QString, igst);
    QFETCH(QStringList, cells);
    BillSource b = billWithRates();
    b.sgstAmt = Decimal::fromText(sgst);
    b.igstAmt = Decimal::fromText(igst);
    QStringList got;
    // The texts are gathered in the order of the row's cells, so the expected list also relies on
    // the columns coming in ascending order.
    for (const SheetCell& c : BillWiseRow(b))
        if (c.col == 47 || c.col == 49 || c.col == 62 || c.col == 64)
            got << c.text;
    QCOMPARE(got, cells);
}

void TestEInvoiceSheet::billWithoutLinesOrParty()
{
    BillSource b = billWithRates();
    // Only the lines go; the bill keeps its stored total, which is why column 42 still shows
    // 11705.00.
    b.groups.clear();
    b.party.reset();
    b.invoiceNo = "AB/7";
    const QStringList cells = cellsOf(BillWiseRow(b));
    // No party columns, no line columns and no average rate; a number that
    // does not begin with a digit as it stands.
    QCOMPARE(cells.mid(0, 7), QStringList({"1=B2B", "4=No", "5=Tax Invoice", "6=AB/7", "7=15/04/2024", "33=1",
                                           "42=11705.00"}));
    // The column number is read back from the text before the equals sign. Columns 8 to 32 belong
    // to the party and 34 to 41 to the line; the tax rate in column 46 must be missing too,
    // although the bill still has its percentages.
    for (const QString& c : cells) {
        const int col = c.section('=', 0, 0).toInt();
        QVERIFY2(!(col >= 8 && col <= 32) && !(col >= 34 && col <= 41) && col != 46, qPrintable(c));
    }
    QVERIFY(ItemWiseRows(b).empty());
}

void TestEInvoiceSheet::itemRows()
{
    BillSource b = billWithRates();
    // A TCS amount gives column 44 something to share out between the lines.
    b.tcsAmt = dec("13.60");
    const std::vector<SheetRow> rows = ItemWiseRows(b);
    QCOMPARE(rows.size(), size_t(2));
    const QStringList first = cellsOf(rows[0]);
    // The leading cells, up to the date, are those of the bill row, repeated on each item row.
    QCOMPARE(first.mid(0, 7), cellsOf(BillWiseRow(b)).mid(0, 7));
    // 9225.00 at 2.5 % is 230.625: 231 each; its shares of 11705.00 of lines.
    QCOMPARE(first.mid(first.indexOf("33=1")),
             QStringList({"33=1", "34=Metal 20 mm", "36=25171010", "38=18.45", "41=500.00", "42=9225.00",
                          "44=10.72", "45=9225.00", "46=5.00", "47=231.00", "48=231.00", "57=9687.00", "61=9225.00",
                          "62=231.00", "63=231.00", "68=10.72", "69=-0.30", "70=10705.89", "85=Regular"}));
    const QStringList second = cellsOf(rows[1]);
    // 400.005 becomes 400.01: the form with two decimals takes this half upwards, unlike the whole
    // rupees of the tax columns.
    QCOMPARE(second.mid(second.indexOf("33=2"), 6),
             QStringList({"33=2", "34=Grit", "36=25171020", "38=6.20", "40=TON", "41=400.01"}));

    // Between states: IGST only, in columns 49 and 64.
    b.sgstP = b.cgstP = Decimal();
    // 5 % of 9225.00 is 461.25, written as 461, and 9225 + 461 = 9686.
    b.igstP = dec("5");
    const QStringList inter = cellsOf(ItemWiseRows(b)[0]);
    QVERIFY(inter.contains("49=461.00") && inter.contains("64=461.00") && inter.contains("57=9686.00"));
    // An item row without SGST leaves those cells out instead of writing 0.00, whereas the bill
    // row does write 49=0.00 for a missing IGST.
    QVERIFY(!inter.contains("47=0.00") && !inter.contains("62=0.00"));

    // Lines that add up to nothing: no shares.
    b.totalAmt = Decimal();
    // The shares are fractions of the lines' total, and a total of zero has none to give, so the
    // four columns that depend on it must be absent.
    const QStringList none = cellsOf(ItemWiseRows(b)[0]);
    for (const char* col : {"44=", "68=", "69=", "70="})
        QVERIFY(std::none_of(none.begin(), none.end(), [col](const QString& c) { return c.startsWith(col); }));
}

void TestEInvoiceSheet::workbookLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("EInvoice.xlsx");
    // Another number and another party, so that rows 5 and 6 cannot be mistaken for each other.
    BillSource second = billWithRates();
    second.invoiceNo = "00013/24-25";
    second.party = fixture::partyOtherState();
    QString error;
    QVERIFY2(WriteSheetWorkbook(path, {BillWiseRow(billWithRates()), BillWiseRow(second)}, &error), qPrintable(error));
    const qotest::Workbook book = qotest::readWorkbook(path);
    QVERIFY(book.ok);
    QCOMPARE(book.sheets.size(), size_t(3));
    QVERIFY(book.sheets[0].cells.empty() && book.sheets[1].cells.empty());
    const qotest::SheetXml& s = book.sheets[2];
    // Two bills from row 5 on end at row 6. The last column, 85, is CG in the sheet's letters: 3 x
    // 26 + 7.
    QCOMPARE(s.lastRow(), 6);
    QCOMPARE(s.lastColumn(), 85);
    QVERIFY(!s.has("A4"));
    QCOMPARE(s.value("A5"), QString("B2B"));
    QCOMPARE(s.value("F5"), QString("12"));
    // In the sheet's XML a cell without a type attribute is a number, so both forms are accepted.
    QVERIFY(s.at("F5").type.isEmpty() || s.at("F5").type == "n"); // a number
    QCOMPARE(s.value("F6"), QString("13"));
    QCOMPARE(s.value("I6"), QString("PATIL ROAD BUILDERS"));
    QCOMPARE(s.value("AT5"), QString("5.00")); // column 46: a text of two decimals
    // The type s is a shared string: the amounts are stored as texts, which keeps their two
    // decimals as written.
    QCOMPARE(s.at("AT5").type, QString("s"));
    QCOMPARE(s.value("CG6"), QString("Regular"));

    // No bill: the three sheets, nothing on them.
    QVERIFY(WriteSheetWorkbook(path, {}, &error));
    // Written to the same path, so the earlier workbook with two bills has to be replaced
    // completely.
    const qotest::Workbook empty = qotest::readWorkbook(path);
    QCOMPARE(empty.sheets.size(), size_t(3));
    QVERIFY(empty.sheets[2].cells.empty());

    // A folder that is not there: refused, with the reason.
    QVERIFY(!WriteSheetWorkbook(dir.filePath("none/EInvoice.xlsx"), {}, &error));
    QVERIFY2(error.contains("none"), qPrintable(error));
}

void TestEInvoiceSheet::storedBillsItemWise()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    invdb::setCompany();
    Connection& c = CnYear();
    QVERIFY(invdb::seedMasters(c));
    QVERIFY(invdb::insertBill(c, {1, "00001/24-25"}));
    QVERIFY(invdb::insertBill(c, {2, "00002/24-25"}));
    const QString path = db.home().file("EInvoice Item wise.xlsx");
    // The numbers are asked for out of order and with one that is not stored. The rows follow the
    // order asked for, bill 2 at row 5 and bill 1 at row 7, and the unknown number is left out and
    // named in the message without failing the export.
    const SheetOutcome o =
        ExportSheet(c, ls().YearCode, {"00002/24-25", "00009/24-25", "00001/24-25"}, SheetKind::ItemWise, path);
    QVERIFY2(o.error.isEmpty(), qPrintable(o.error));
    // Two bills with two material groups each.
    QCOMPARE(o.rows, 4);
    QCOMPARE(SheetMessage(o), QString("Done Successfully.\n4 row(s) written.\n1 ticked bill(s) are no longer among the bills and were "
                                      "left out: 00009/24-25"));
    const qotest::SheetXml s = qotest::readWorkbook(path).sheets.at(2);
    // Each bill's lines grouped by material and rate: 20 MM (10 + 12.5 tons)
    // before 10 MM, as first written.
    QCOMPARE(s.value("F5"), QString("2"));
    QCOMPARE(s.value("AG5"), QString("1"));
    QCOMPARE(s.value("AH5"), QString("20 MM"));
    QCOMPARE(s.value("AL5"), QString("22.50"));
    QCOMPARE(s.value("AN5"), QString("Ton"));
    QCOMPARE(s.value("AO5"), QString("500.00"));
    QCOMPARE(s.value("AP5"), QString("11250.00"));
    // 11250.00 at 2.5 % is 281.25, which goes down to the whole rupee.
    QCOMPARE(s.value("AU5"), QString("281.00")); // 281.25
    QCOMPARE(s.value("AG6"), QString("2"));
    QCOMPARE(s.value("AH6"), QString("10 MM"));
    QCOMPARE(s.value("AU6"), QString("100.00"));
    QCOMPARE(s.value("F7"), QString("1"));
    // Four rows from row 5 on.
    QCOMPARE(s.lastRow(), 8);
}

void TestEInvoiceSheet::unreadableBillWritesNothing()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    invdb::setCompany();
    Connection& c = CnYear();
    QVERIFY(invdb::seedMasters(c));
    QVERIFY(invdb::insertBill(c, {1, "00001"}));
    const QString path = db.home().file("EInvoice.xlsx");
    {
        // A file with known content stands at the target path first, so the test can tell whether
        // the failed export touched it. The inner block closes it before the export runs.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    // The bill itself stays in Sale while the table of its lines is gone, so the reading fails for
    // a bill that does exist.
    QVERIFY(c.exec("DROP TABLE SaleIled"));
    const SheetOutcome o = ExportSheet(c, ls().YearCode, {"00001"}, SheetKind::BillWise, path);
    QVERIFY(o.error.startsWith("The bill 00001 could not be read: "));
    QVERIFY(o.error.endsWith("\nNothing was written."));
    // With an error set, the message is that error alone, without the line about success or a row
    // count.
    QCOMPARE(SheetMessage(o), o.error);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("earlier"));
}

void TestEInvoiceSheet::safeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << "EInvoice.xlsx" << "EInvoice.xlsx";
    // Each replaced character gives one dash: the two leading dots and the slash make three. The
    // dot before xlsx stays, so dots are replaced at the beginning but not within the name.
    QTest::newRow("slashes") << "../x\\y.xlsx" << "---x-y.xlsx";
    QTest::newRow("marks") << "a:b*c?\"d<e>f|g" << "a-b-c--d-e-f-g";
    QTest::newRow("control character") << QString("a\tb") << "a-b";
    QTest::newRow("the folder above") << ".." << "--";
    // An empty name still gives a usable one of a single character.
    QTest::newRow("empty") << "" << "-";
}

void TestEInvoiceSheet::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(xlsx::safeFileName(name), safe);
}


// A bill of the older column set: its party, state, transporter and
// vehicle, its iled lines with their own tax rates; the row count said.
void TestEInvoiceSheet::olderColumnBills()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    invdb::setCompany();
    Connection& c = CnYear();
    // The party below points to this row through its StateCode 4; the state name in the sheet
    // comes from here.
    QVERIFY(c.exec("INSERT INTO StateMast (Id, Name, StateNo) VALUES (?, ?, ?)", {4, "Gujarat", "24"}));
    QVERIFY(c.exec("INSERT INTO pmast (pcode, pname, Add1, Add2, Ctname, PinCode, Phone, GSTNo, StateCode) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {31, "Om Traders", "5 Ring Road", "Near Bridge", "Rajkot", "360001", "98250 11111",
                    "24DDDDD3333D1Z5", 4}));
    QVERIFY(c.exec("INSERT INTO imast (icode, iname, HsnCode, GST_P, Unit) VALUES (?, ?, ?, ?, ?)",
                   {1, "40 MM", "2517", 5, "MT"}));
    QVERIFY(c.exec("INSERT INTO imast (icode, iname, HsnCode, GST_P, Unit) VALUES (?, ?, ?, ?, ?)",
                   {2, "DUST", "2517", 5, "MT"}));
    older::OlderSale b;
    b.invno = "C00005/24-25";
    // The figures agree with one another: 2.5 % of 9500 is 237.50, and 9500 + 237.50 + 237.50 =
    // 9975. The vehicle number is in lower case to show that the sheet writes it in capitals.
    b.date = QDate(2024, 6, 14);
    b.pcode = 31;
    b.bamt = 9500;
    b.vatOn = 9500;
    b.sgstA = dec("237.50");
    b.cgstA = dec("237.50");
    b.amount = 9975;
    b.transport = "Shiv Roadways";
    b.vehNo = "gj03 zz 7777";
    // Stored before its lines, because they carry its id and number.
    QVERIFY(older::insertOlderSale(c, b));
    int srno = 0;
    // Quantity times rate gives each amount, 12.5 x 600 = 7500 and 5 x 400 = 2000, and the two add
    // up to the 9500 of the bill.
    for (const auto& [icode, qty, rate, amt] : {std::tuple{1, "12.5", "600", "7500"}, std::tuple{2, "5", "400", "2000"}}) {
        older::IledLine l;
        l.mastId = b.id;
        l.invno = b.invno;
        l.srno = ++srno;
        l.icode = icode;
        l.qty = dec(qty);
        l.rate = dec(rate);
        l.iamt = dec(amt);
        // The rates stand on the line itself here, one half in each field; the sheet's 5.00 in
        // column AT is their sum.
        l.taxP = dec("2.5");
        l.tax1P = dec("2.5");
        QVERIFY(older::insertIledLine(c, l));
    }

    const QString billPath = db.home().file("EInvoice.xlsx");
    const SheetOutcome bill = ExportSheet(c, ls().YearCode, {"C00005/24-25"}, SheetKind::BillWise, billPath);
    QVERIFY2(bill.error.isEmpty(), qPrintable(bill.error));
    QCOMPARE(SheetMessage(bill), QString("Done Successfully.\n1 row(s) written."));
    const qotest::SheetXml s = qotest::readWorkbook(billPath).sheets.at(2);
    QCOMPARE(s.lastRow(), 5);
    // The number begins with a letter and so stays a text, and the phone loses its space. AO5 is
    // the average of the rates 600 and 400, while material and quantity are those of the first
    // line. The tax of 237.50 lies halfway between two rupees and goes to the even one, 238.
    const QList<std::pair<const char*, const char*>> billCells = {
        {"A5", "B2B"}, {"F5", "C00005/24-25"}, {"G5", "14/06/2024"}, {"H5", "24DDDDD3333D1Z5"}, {"I5", "OM TRADERS"},
        {"K5", "GUJARAT"}, {"L5", "5 RING ROAD"}, {"N5", "RAJKOT"}, {"O5", "360001"}, {"Q5", "9825011111"}, {"AG5", "1"},
        {"AH5", "40 MM"}, {"AJ5", "2517"}, {"AL5", "12.50"}, {"AN5", "MT"}, {"AO5", "500.00"}, {"AP5", "9500.00"},
        {"AT5", "5.00"}, {"AU5", "238.00"}, {"AV5", "238.00"}, {"AW5", "0.00"}, {"BE5", "9975.00"},
        {"BI5", "9500.00"}, {"BL5", "0.00"}, {"BR5", "9975.00"}, {"CB5", "SHIV ROADWAYS"}, {"CF5", "GJ03 ZZ 7777"},
        {"CG5", "Regular"}};
    // On failure the cell and the value found are printed, since the comparison alone would not
    // tell which of the pairs was wrong.
    for (const auto& [cell, value] : billCells)
        QVERIFY2(s.value(cell) == QLatin1String(value), qPrintable(QString(cell) + " " + s.value(cell)));

    const QString itemPath = db.home().file("EInvoice Item wise.xlsx");
    const SheetOutcome items = ExportSheet(c, ls().YearCode, {"C00005/24-25"}, SheetKind::ItemWise, itemPath);
    QCOMPARE(items.rows, 2);
    const qotest::SheetXml t = qotest::readWorkbook(itemPath).sheets.at(2);
    QCOMPARE(t.lastRow(), 6);
    // 7500 at 2.5 % + 2.5 %: 187.50 each, 188 whole; 2000: 50 each.
    const QList<std::pair<const char*, const char*>> itemCells = {
        {"AG5", "1"}, {"AH5", "40 MM"}, {"AO5", "600.00"}, {"AP5", "7500.00"}, {"AU5", "188.00"}, {"AV5", "188.00"},
        {"BE5", "7876.00"}, {"BR5", "7875.00"}, {"CB5", "SHIV ROADWAYS"}, {"AG6", "2"}, {"AH6", "DUST"},
        {"AL6", "5.00"}, {"AP6", "2000.00"}, {"AU6", "50.00"}, {"BE6", "2100.00"}, {"BR6", "2100.00"}};
    for (const auto& [cell, value] : itemCells)
        QVERIFY2(t.value(cell) == QLatin1String(value), qPrintable(QString(cell) + " " + t.value(cell)));
}

QTEST_MAIN(TestEInvoiceSheet)
#include "tst_einvoice_sheet.moc"
