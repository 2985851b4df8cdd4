// The bills of the older documents printed to PDF and read back. The
// carting bill: the heading, party and bill block, every column of a line,
// the tax summary and totals with the rate, the amount in words; a bill of
// two pages with the totals it carries; the bill in kilograms; the lines of
// one material summed. The memo: a debit memo from its party, a cash memo
// from its own row, the VAT lines and totals by unit. Long names and texts
// on both, read back word by word, each in its box. The quotation: its
// rate table with the GST amount per ton, the wrapped texts, and a table
// longer than the page going on on a second page.
#include "PagedPdf.h"
#include "PdfText.h"
#include "core/routines/Numbers.h"
#include "core/routines/Words.h"
#include "invoicing/bills/CartingBillLayout.h"
#include "invoicing/bills/MemoBillLayout.h"
#include "invoicing/bills/QuotationLayout.h"
#include "platform/AppEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace invoices;

namespace {

// Base settings that each test copies and then changes. The copy label and the kilogram and
// material switches keep their defaults, and the tests that expect "Orignal" and tons rely on
// that. Paper size and font decide how many lines a page holds.
InvoiceOptions options()
{
    InvoiceOptions o;
    o.fontName = QStringLiteral("Arial");
    o.fontSize = 9;
    o.widthCm = 19;
    o.heightCm = 20;
    o.company.name = QStringLiteral("SHREE STONE CRUSHER");
    o.company.add1 = QStringLiteral("Survey 12");
    o.company.add2 = QStringLiteral("Village Road");
    o.company.businessDetails = QStringLiteral("Crushed Stone Aggregates");
    o.company.gstNo = QStringLiteral("24AAAAA0000A1Z5");
    o.company.remark1 = QStringLiteral("Subject to local jurisdiction");
    return o;
}

// Figures come in as text so that a value like 12.500 is read as a decimal and never passes
// through a double. The amount is not worked out from qty and rate, so the caller must pass
// figures that agree: 12.500 x 100.00 = 1250.00.
CartingLine line(const QString& site, int trips, const char* qty, const char* rate, const char* amount,
                 const QString& item = QStringLiteral("Metal 20mm"))
{
    CartingLine l;
    l.item = item;
    l.site = site;
    l.trips = trips;
    l.qty = Decimal::fromText(QLatin1String(qty));
    l.ratePer = QStringLiteral("T");
    l.rate = Decimal::fromText(QLatin1String(rate));
    l.amount = Decimal::fromText(QLatin1String(amount));
    // The two halves of an 18 % tax. They are set on the line as well as through the bill's
    // amounts, so a bill without tax has to clear both places.
    l.sgstP = 9;
    l.cgstP = 9;
    return l;
}

// A one-line bill whose figures agree: 9 % of 1250 is 112.50, and 1250 + 112.50 + 112.50 = 1475.
// Nothing here is recomputed later, so a test that replaces the lines must set bamt itself, and
// amount stays 1475 until it is set again.
CartingBillRecord bill()
{
    CartingBillRecord b;
    b.invoiceNo = QStringLiteral("C0007");
    b.date = QDate(2024, 5, 31);
    b.fromDate = QDate(2024, 5, 1);
    b.toDate = QDate(2024, 5, 31);
    b.place = QStringLiteral("Ring Road");
    b.party = CartingParty{QStringLiteral("Patel Builders"), QStringLiteral("12 Main Street"), QStringLiteral("Opp. Bus Stand"),
                           QString(), QStringLiteral("Gujarat"), QStringLiteral("24"), QStringLiteral("24BBBBB1111B1Z5"),
                           QStringLiteral("BBBBB1111B")};
    b.taxTypeFound = true;
    b.taxTypeName = QStringLiteral("GST 18%");
    b.hsnCode = QStringLiteral("996511");
    b.intraState = true;
    b.lines = {line(QStringLiteral("Quarry to Highway"), 3, "12.500", "100.00", "1250.00")};
    b.bamt = Decimal::fromText(QStringLiteral("1250"));
    b.sgstAmt = Decimal::fromText(QStringLiteral("112.50"));
    b.cgstAmt = Decimal::fromText(QStringLiteral("112.50"));
    b.amount = Decimal::fromText(QStringLiteral("1475"));
    // Taxable amount, then rate and amount of SGST and of CGST. The values are copied from the
    // fields above, so this line must follow them, and a later change of bamt does not reach the
    // slot.
    b.taxSlots[0] = {b.bamt, 9, b.sgstAmt, 9, b.cgstAmt};
    b.terms = {QStringLiteral("Payment within 15 days."), QStringLiteral("Interest at 18% after due date.")};
    return b;
}

// The words of a text with the runs of blanks made single.
QString squeezed(const QString& t) { return t.simplified(); }

// A party's name of 95 characters, as long as the older party master holds.
QString longName()
{
    return QStringLiteral("SHREE MAHALAXMI INFRASTRUCTURE DEVELOPERS AND ROAD CONSTRUCTION COMPANY PRIVATE LIMITED OF BHUJ");
}

// A memo whose figures agree: 12.5 x 600 = 7500 and 2 x 900 = 1800 make 9300, and 9300 + 372 + 93
// = 9765. Only the additional rate of 1 is stored; the "VAT 4.00%" that debitMemo() looks for is
// the share 372 / 9300.
MemoRecord memo()
{
    MemoRecord m;
    m.invoiceNo = QStringLiteral("W0042");
    m.invType = QStringLiteral("T");
    m.bookNo = QStringLiteral("7");
    m.date = QDate(2024, 6, 3);
    m.fromDate = QDate(2024, 6, 1);
    m.toDate = QDate(2024, 6, 3);
    m.taxTypeName = QStringLiteral("VAT Sale");
    m.party = MemoParty{QStringLiteral("Mehta Infra"), QStringLiteral("Plot 4"), QStringLiteral("GIDC"),
                        QStringLiteral("Phase 2"), QStringLiteral("Rajkot"), QStringLiteral("24100200300"),
                        QString(), QDate(2010, 4, 1), false};
    MemoLine a{QStringLiteral("Metal 40mm"), QStringLiteral("Bridge Site"), QStringLiteral("T"), QStringLiteral("T"),
               Decimal::fromText(QStringLiteral("12.5")), 600, 7500};
    // The third value is left empty here while the line above has "T" there, so only the code "B"
    // tells the unit. debitMemo() expects this line to print "Bras" and to be counted under "Total
    // Brass".
    MemoLine b{QStringLiteral("Sand"), QStringLiteral("Bridge Site"), QString(), QStringLiteral("B"), 2, 900, 1800};
    m.lines = {a, b};
    m.bamt = 9300;
    m.vatAmt = Decimal::fromText(QStringLiteral("372"));
    m.addVatP = 1;
    m.addVatAmt = Decimal::fromText(QStringLiteral("93"));
    m.roundOff = Decimal::fromText(QStringLiteral("0"));
    m.amount = 9765;
    m.terms = {QStringLiteral("Goods once sold will not be taken back.")};
    return m;
}

// Every row has the same rates: 150 + 400 = 550, 5 % of that is 27.50, and the net rate is 577.50.
// The record does not hold the 27.50, so finding it on the paper shows that the layout worked it
// out.
QuotationRecord quotation(int lines)
{
    QuotationRecord q;
    q.number = QStringLiteral("Q-15");
    q.date = QDate(2024, 7, 9);
    q.name = QStringLiteral("Executive Engineer, Roads");
    q.place = QStringLiteral("Dam Road");
    q.kindly = QStringLiteral("Sub : Rates of aggregates");
    q.dearSir = QStringLiteral("Dear Sir,\nWe are pleased to quote our lowest rates for the materials below.");
    q.terms1 = QStringLiteral("Rates are per ton at site.\nPayment within 30 days.");
    q.terms2 = QStringLiteral("Rates valid for one month.");
    // Counting starts at 1 and the number is repeated in the material's name, so that a row can be
    // found on the paper by one number that stands in two places.
    for (int i = 1; i <= lines; ++i)
        q.lines.push_back({QString::number(i), QStringLiteral("Material %1").arg(i), 150, 400,
                           Decimal::fromText(QStringLiteral("5")), Decimal::fromText(QStringLiteral("577.50"))});
    return q;
}

} // namespace

// Each test builds its own record, draws it into a PDF under m_home and compares the text read
// back. The tests share only that folder, so a record changed in one does not reach another.
class tst_older_bill_layouts : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots. If the temporary folder could not be made,
    // the failed check stops the whole run instead of letting every print fail by itself.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        AppEnv::setHome(m_home.path());
    }

    void oneBillOnOnePage()
    {
        const QString text = print(bill(), options(), QStringLiteral("one"));
        // Both forms are needed: simplified() turns form feeds into blanks as well, so pages can
        // be counted only in the raw text, while phrases are looked up in the squeezed one.
        const QString s = squeezed(text);
        QCOMPARE(text.count(QChar(12)), 1);
        // Most entries join several neighbouring cells, so they check the order of the columns
        // along with the values. The line's ratePer "T" has to come out as "Ton".
        for (const char* want : {"CARTING INVOICE", "SHREE STONE CRUSHER", "Survey 12 Village Road", "Orignal",
                                 "M/s. Patel Builders", "Bill No. : C0007", "Date : 31-05-2024",
                                 "From Date : 01-05-2024", "To Date : 31-05-2024", "Code : 24",
                                 "GST No : 24BBBBB1111B1Z5", "Site Name : Ring Road", "HSN Code : 996511",
                                 "1. Quarry to Highway 3 12.500 Ton 100.00 1250.00", "GST On SGST% SGST Amt CGST% CGST Amt",
                                 "1250.00 9.00 112.50 9.00 112.50", "Total 3 12.500", "Gross Total 1250.00",
                                 "+ CGST : 9.00 % 112.50", "+ SGST : 9.00 % 112.50", "Bill Amount 1475.00",
                                 "Company GST No : 24AAAAA0000A1Z5", "Subject to local jurisdiction",
                                 "Terms & Conditions :", "For, SHREE STONE CRUSHER", "Payment within 15 days.",
                                 "[Authorised Signatory]", "E.& O.E."})
            QVERIFY2(s.contains(QLatin1String(want)), want);
        // The expected words come from the same routine for amounts in words and are squeezed like
        // the page, so a sum wrapped over two lines still matches. This checks that the right
        // amount is printed, not how it is worded.
        QVERIFY2(s.contains(squeezed(QStringLiteral("Rupees. ") + AmountInWordsOf("1475"))), qPrintable(s));
        QVERIFY(!s.contains(QLatin1String("Page #")));
    }

    // Lines carry their trips, tons and amount onto the next page; the
    // first page ends with its page amount, the last with the bill's.
    void twoPagesCarryTheTotals()
    {
        // Forty equal lines of 1 trip, 10 tons and 1000.00 make every expected total a plain
        // multiple of the number of lines.
        CartingBillRecord b = bill();
        b.lines.clear();
        for (int i = 1; i <= 40; ++i)
            b.lines.push_back(line(QStringLiteral("Route %1").arg(i), 1, "10.000", "100.00", "1000.00"));
        // Only the gross amount follows the new lines. The amount stays at the 1475 of bill(),
        // which is why the last page is expected to show "Bill Amount 1475.00" under a gross total
        // of 40000.00.
        b.bamt = 40000;
        // The text ends with a form feed, so the split leaves an empty last part; without
        // SkipEmptyParts the number of pages would be one too high.
        const QStringList pages = print(b, options(), QStringLiteral("two")).split(QChar(12), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        const QString first = squeezed(pages[0]), second = squeezed(pages[1]);
        QVERIFY(first.contains(QLatin1String("Page # 1")));
        QVERIFY(first.contains(QLatin1String("continue to Page # 2")));
        // The lines on the first page, by their last number.
        int onFirst = 0;
        while (first.contains(QStringLiteral("%1. Route %1 ").arg(onFirst + 1)))
            ++onFirst;
        // The number of lines that fit depends on font and paper, so it is measured and not fixed.
        // The limits only make sure that the page holds a fair number of lines and that some are
        // left for the next.
        QVERIFY(onFirst > 5 && onFirst < 40);
        const QString carried = FormatAmountOf(onFirst * 1000);
        // Trips, tons and amount of the first page alone. With 20 lines on it the text would begin
        // "Total 20 200.00 Total", followed by the amount for 20000. The tons carried have two
        // decimals here, against three in the total on the last page.
        QVERIFY2(first.contains(QStringLiteral("Total %1 %2.00 Total %3").arg(onFirst).arg(onFirst * 10).arg(carried)),
                 qPrintable(first));
        QVERIFY(first.contains(QStringLiteral("Page Amount ") + carried));
        QVERIFY(second.contains(QLatin1String("Page # 2")));
        // The next page must go on with the very next number, so no line is lost or printed twice
        // at the turn.
        QVERIFY(second.contains(QStringLiteral("%1. Route %1 ").arg(onFirst + 1)));
        QVERIFY(second.contains(QLatin1String("40. Route 40 ")));
        // The last page totals the whole bill, not its own lines: 40 trips of 10 tons are 400.000.
        QVERIFY(second.contains(QLatin1String("Total 40 400.000")));
        QVERIFY(second.contains(QLatin1String("Gross Total 40000.00")));
        QVERIFY(second.contains(QLatin1String("Bill Amount 1475.00")));
        QVERIFY(!second.contains(QLatin1String("Page Amount")));
    }

    // The totals stand in their own room under the lines: lines that fill
    // the first page end the bill there, one more goes on a second page
    // with the totals.
    void fullPageOfLinesEndsTheBill()
    {
        CartingBillRecord b = bill();
        // Refills the shared bill with n lines and keeps bamt in step, then returns the printed
        // pages. The number is part of the file name, so each length gets a PDF of its own.
        const auto withLines = [&](int n) {
            b.lines.clear();
            for (int i = 1; i <= n; ++i)
                b.lines.push_back(line(QStringLiteral("Route %1").arg(i), 1, "10.000", "100.00", "1000.00"));
            b.bamt = n * 1000;
            return print(b, options(), QStringLiteral("full%1").arg(n)).split(QChar(12), Qt::SkipEmptyParts);
        };
        // A bill that is surely too long is printed first to learn how many lines the first page
        // holds; the two bills around that limit are built from the result.
        const QString first = squeezed(withLines(40).value(0));
        int onFirst = 0;
        while (first.contains(QStringLiteral("%1. Route %1 ").arg(onFirst + 1)))
            ++onFirst;
        QVERIFY(onFirst > 5 && onFirst < 40);
        // The two sides of the limit: exactly onFirst lines must stay on one page, and one line
        // more must need two. If the totals took room away from the lines, the first case would
        // already turn the page.
        for (const int n : {onFirst, onFirst + 1}) {
            const QStringList pages = withLines(n);
            QCOMPARE(pages.size(), n == onFirst ? 1 : 2);
            // With one page this is also the first page, so the checks below hold for both cases:
            // the last line, the totals of all n lines and the bill amount stand together, with no
            // sign of a further page.
            const QString last = squeezed(pages.last());
            QVERIFY2(last.contains(QStringLiteral("%1. Route %1 ").arg(n)), qPrintable(last));
            QVERIFY(last.contains(QStringLiteral("Total %1 %2.000").arg(n).arg(n * 10)));
            QVERIFY(last.contains(QStringLiteral("Gross Total %1.00").arg(n * 1000)));
            QVERIFY(last.contains(QLatin1String("Bill Amount")));
            QVERIFY(!last.contains(QLatin1String("continue to Page")));
            QVERIFY(!last.contains(QLatin1String("Page Amount")));
        }
    }

    void kilogramsAndOneLinePerMaterial()
    {
        CartingBillRecord b = bill();
        // Two lines of one material at the same rate and one of another. Summed, Metal 20mm has 1
        // + 2 = 3 trips, 5.000 + 7.500 = 12.500 tons and 2000 + 3000 = 5000.00.
        b.lines = {line(QStringLiteral("A to B"), 1, "5.000", "400.00", "2000.00"),
                   line(QStringLiteral("A to C"), 2, "7.500", "400.00", "3000.00"),
                   line(QStringLiteral("A to D"), 1, "2.000", "500.00", "1000.00", QStringLiteral("Dust"))};
        InvoiceOptions o = options();
        o.kilograms = true;
        o.onlyMaterial = true;
        const QString s = squeezed(print(b, o, QStringLiteral("kgs")));
        // Tons are shown times 1000 and the rate divided by 1000: 2.000 tons at 500.00 become 2000
        // Kgs at 0.50000, while the amount stays 1000.00. Dust comes first although its line was
        // added last.
        QVERIFY2(s.contains(QLatin1String("1. Dust 1 2000 Kgs 0.50000 1000.00")), qPrintable(s));
        QVERIFY(s.contains(QLatin1String("2. Metal 20mm 3 12500 Kgs 0.40000 5000.00")));
        QVERIFY(s.contains(QLatin1String("Total 4 14500")));
    }

    void noTaxShowsTheTaxType()
    {
        CartingBillRecord b = bill();
        // Tax is taken out of the bill's amounts and out of the line's rates. The tax slot filled
        // by bill() is left alone, so the expected text must not depend on it.
        b.sgstAmt = b.cgstAmt = Decimal();
        b.lines[0].sgstP = b.lines[0].cgstP = Decimal();
        const QString s = squeezed(print(b, options(), QStringLiteral("notax")));
        QVERIFY(s.contains(QLatin1String("GST Type : GST 18%")));
        QVERIFY(!s.contains(QLatin1String("+ SGST")));
    }

    void debitMemo()
    {
        const QString s = squeezed(print(memo(), options()));
        // The type "T" set in memo() gives the debit memo heading. The lines' common site is
        // looked for once as "Site : Bridge Site", and the rows are expected to go from material
        // name straight to quantity.
        for (const char* want : {"TAX INVOICE (DEBIT MEMO)", "Orignal", "SHREE STONE CRUSHER", "M/s. Mehta Infra",
                                 "Bill No. : W0042", "Book No. : 7", "Date : 03-06-2024", "Plot 4", "GIDC", "Phase 2",
                                 "Rajkot", "From Date : 01-06-2024", "TIN No. : 24100200300 Date : 01-04-2010",
                                 "To Date : 03-06-2024", "Site : Bridge Site", "Sr. Material Name Qty. Unit",
                                 "1. Metal 40mm 12.500 T 600.00 7500.00", "2. Sand 2.000 Bras 900.00 1800.00",
                                 "Type of Sale : VAT Sale", "Total 9300.00", "Total Ton", "12.500",
                                 "VAT 4.00% 372.00", "Add. VAT 1.00% 93.00", "Bill Amount 9765.00",
                                 "Goods once sold will not be taken back.", "Checked By", "Bill Prepared By"})
            QVERIFY2(s.contains(QLatin1String(want)), want);
        QVERIFY(s.contains(squeezed(QStringLiteral("Rupees. ") + AmountInWordsOf("9765"))));
        // A material without its own unit shows the code's text and counts
        // in the total of its unit.
        QVERIFY(s.contains(QLatin1String("Total Brass 2.000")));
        // memo() sets no pass number, so its label must be missing too; cashMemoFromItsRow()
        // checks the opposite.
        QVERIFY(!s.contains(QLatin1String("R.Pass No")));
    }

    void cashMemoFromItsRow()
    {
        MemoRecord m = memo();
        m.invType = QStringLiteral("R");
        // With this flag, name and address are expected from rmk, rmk1 and rmk2. The party keeps
        // its own name, so the check that "Mehta Infra" is missing proves that the row replaced
        // it.
        m.party->cashAccount = true;
        m.rmk = QStringLiteral("Ramesh Bhai");
        m.rmk1 = QStringLiteral("Near Temple");
        m.rmk2 = QStringLiteral("Gondal");
        m.truckNo = QStringLiteral("GJ03AB1234");
        m.passNo = QStringLiteral("5501");
        // Only the rate is cleared; the additional VAT amount of 93 stays in the record. The
        // missing rate alone must make the percentage disappear from the VAT line.
        m.addVatP = 0;
        const QString s = squeezed(print(m, options()));
        for (const char* want : {"RETAIL INVOICE (CASH MEMO)", "M/s. Ramesh Bhai", "Near Temple", "Gondal",
                                 "R.Pass No : 5501", "Truck No. : GJ03AB1234"})
            QVERIFY2(s.contains(QLatin1String(want)), want);
        QVERIFY(!s.contains(QLatin1String("Mehta Infra")));
        // Without a known additional rate the VAT amount stands alone.
        QVERIFY(!s.contains(QLatin1String("VAT 4.00%")));
        QVERIFY(s.contains(QLatin1String("372.00")));
    }

    // Long names, addresses, sites and terms, and seven-digit amounts, on the
    // carting bill and on both kinds of memo, read back from the paper word
    // by word: no word stands over another or off the page, and the party's
    // name is there whole.
    void longTextsStayInTheirBoxes_data()
    {
        // Column names and types must match the QFETCH lines of the test below, or fetching fails
        // at run time. Each row runs that test once.
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<bool>("lineInBill");
        QTest::newRow("carting bill") << "carting" << true << false;
        // Heading off and lineInBill on are tried together, so that this row differs from the
        // first in both switches.
        QTest::newRow("carting bill, lines, no heading") << "carting" << false << true;
        QTest::newRow("debit memo") << "debit memo" << true << false;
        QTest::newRow("cash memo, lines") << "cash memo" << true << true;
    }
    void longTextsStayInTheirBoxes()
    {
        QFETCH(QString, document);
        QFETCH(bool, heading);
        QFETCH(bool, lineInBill);
        InvoiceOptions o = options();
        o.printHeading = heading;
        o.lineInBill = lineInBill;
        o.company.name = QStringLiteral("SHREE MAHALAXMI STONE CRUSHER AND BLACK TRAP METAL WORKS");
        o.company.businessDetails = QStringLiteral("Manufacturers and Suppliers of Crushed Stone Aggregates, Grit, "
                                                   "Metal, Crusher Dust and Washed Sand");
        const QStringList terms = {QStringLiteral("1. Payment within fifteen days of the bill, after which interest "
                                                  "at eighteen per cent a year is charged on the amount due."),
                                   QStringLiteral("2. Goods once sold will not be taken back, and claims on weight or "
                                                  "quality are heard only on the day of delivery."),
                                   QStringLiteral("3. Subject to the jurisdiction of the courts of Sabarkantha "
                                                  "district only, whatever the place of delivery.")};
        const QString name = longName();
        QString file;
        if (document == QLatin1String("carting")) {
            // The figures agree, so the widths are those of a real bill: 4313125.00 + 2762812.50 =
            // 7075937.50, and 9 % of that is 636834.38. With both taxes and the other charge of
            // 125000.00 this makes 8474606.26, set as 8474606.00.
            CartingBillRecord b = bill();
            b.party->name = name;
            b.party->add1 = QStringLiteral("Plot 1204, Phase Four, Gujarat Industrial Development Corporation");
            b.party->add2 = QStringLiteral("Opposite the Old Bus Stand, Near the Railway Crossing, Naroda");
            b.party->add3 = QStringLiteral("Ahmedabad Gandhinagar Highway, Taluka Dascroi, District Ahmedabad");
            b.party->state = QStringLiteral("Dadra and Nagar Haveli and Daman and Diu");
            b.place = QStringLiteral("Sardar Sarovar Narmada Canal Kilometre 104 Bridge Site North Bank");
            b.lines = {line(QStringLiteral("Quarry at Khedbrahma Road TO Sardar Sarovar Canal Bridge Site"), 120,
                            "3450.500", "1250.00", "4313125.00"),
                       line(QStringLiteral("Quarry at Khedbrahma Road via the Old Idar Highway Bypass Junction"), 80,
                            "2210.250", "1250.00", "2762812.50")};
            b.otherDesc = QStringLiteral("Loading and unloading charges at the bridge site");
            b.otherAmt = Decimal::fromText(QStringLiteral("125000.00"));
            b.bamt = Decimal::fromText(QStringLiteral("7075937.50"));
            b.sgstAmt = b.cgstAmt = Decimal::fromText(QStringLiteral("636834.38"));
            b.amount = Decimal::fromText(QStringLiteral("8474606.00"));
            // The slot has to be filled again because bill() copied the small amounts into it;
            // otherwise the tax summary would be tested with 1250.00 and not with seven digits.
            b.taxSlots[0] = {b.bamt, 9, b.sgstAmt, 9, b.cgstAmt};
            b.terms = terms;
            // The returned text is not used. The check below needs the place of each word on the
            // page, so it opens the PDF itself by this name.
            print(b, o, QStringLiteral("long-carting"));
            file = QStringLiteral("long-carting");
        } else {
            MemoRecord m = memo();
            // The file takes its name from this number. Both memo rows use the same one, which
            // works because each row reads its file right after printing it.
            m.invoiceNo = QStringLiteral("R00007");
            m.party->name = name;
            m.party->add1 = QStringLiteral("Plot 1204, Phase Four, Gujarat Industrial Development Corp.");
            m.party->add2 = QStringLiteral("Opposite the Old Bus Stand, Near the Railway Crossing");
            m.party->add3 = QStringLiteral("Ahmedabad Gandhinagar Highway, Taluka Dascroi");
            m.party->city = QStringLiteral("Ahmedabad");
            if (document == QLatin1String("cash memo")) {
                m.party->cashAccount = true;
                // A cash memo prints its name from rmk, so the long name must be here as well for
                // the check that it is on the paper whole.
                m.rmk = name;
                m.rmk1 = QStringLiteral("Near the Temple of Ambaji on the Old Palanpur Highway, Danta");
                m.rmk2 = QStringLiteral("Taluka Danta, District Banaskantha, North Gujarat");
                m.truckNo = QStringLiteral("GJ09 AV 12345");
                m.passNo = QStringLiteral("55010022");
            }
            m.lines[0].item = QStringLiteral("Black Trap Metal 40 mm Washed and Screened");
            m.lines[0].site = QStringLiteral("Sardar Sarovar Narmada Canal Kilometre 104 Bridge Site");
            m.lines[0].amount = Decimal::fromText(QStringLiteral("4313125.00"));
            m.taxTypeName = QStringLiteral("Value Added Tax Sale within the State at four per cent");
            m.otherDesc = QStringLiteral("Loading and unloading charges at the bridge site");
            m.otherAmt = Decimal::fromText(QStringLiteral("125000.00"));
            // 4313125.00 + 1800 from the second line. The VAT amounts of memo() are left as they
            // are: this test looks at where the words stand, not at the sums.
            m.bamt = Decimal::fromText(QStringLiteral("4314925.00"));
            m.amount = Decimal::fromText(QStringLiteral("4612345.00"));
            m.terms = terms;
            print(m, o);
            file = m.invoiceNo;
        }
        // One entry for each word out of place, and an empty list is a pass. The name is handed
        // over as the text that must be found whole.
        const QStringList faults = qotest::wordFaults(QDir(m_home.path()).filePath(file + ".pdf"), {name});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void quotationOnOnePage()
    {
        // The quotation is tested on narrower and taller paper and in smaller type than the bills,
        // so that three rows and all the texts stay on one page.
        InvoiceOptions o = options();
        o.fontName = QStringLiteral("Arial");
        o.fontSize = 8;
        o.widthCm = 18;
        o.heightCm = 25;
        const QString text = printQuotation(quotation(3), o);
        QCOMPARE(text.count(QChar(12)), 1);
        const QString s = squeezed(text);
        for (const char* want : {"QUOTATION", "SHREE STONE CRUSHER", "Crushed Stone Aggregates",
                                 "Regd. Office : Survey 12", "To,", "Quot No. : Q-15", "Executive Engineer, Roads",
                                 "Date : 09-07-2024", "Site : Dam Road", "Sub : Rates of aggregates", "Dear Sir,",
                                 "We are pleased to quote", "Carting Material GST GST Net Rate",
                                 "Rate Rate (%) Amount Per Ton", "1 Material 1 150.00 400.00 5.00 27.50 577.50",
                                 "3 Material 3 150.00 400.00 5.00 27.50 577.50", "Terms & Conditions :-",
                                 "Rates are per ton at site.", "Payment within 30 days.", "Note :-",
                                 "Rates valid for one month.", "Thanking you,", "Yours faithfully",
                                 "For, SHREE STONE CRUSHER", "Sign. With Stamp of Party"})
            QVERIFY2(s.contains(QLatin1String(want)), want);
        QVERIFY(!s.contains(QLatin1String("Continued on page")));
    }

    // More lines than the table holds go on on a second page instead of
    // being left out.
    void longQuotationGoesOnOnASecondPage()
    {
        InvoiceOptions o = options();
        o.fontSize = 8;
        o.heightCm = 25;
        const QStringList pages = printQuotation(quotation(30), o).split(QChar(12), Qt::SkipEmptyParts);
        // The exact number of pages is left open, and the loop below works for any number from two
        // up.
        QVERIFY(pages.size() >= 2);
        QString all;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QString page = squeezed(pages[p]);
            const bool last = p + 1 == pages.size();
            // The loop counts from 0, so page p + 1 must point to page p + 2: the first says
            // "Continued on page 2". On the last page the phrase must be missing and the closing
            // words must be there, and on the others the reverse.
            QCOMPARE(page.contains(QStringLiteral("Continued on page %1").arg(p + 2)), !last);
            QCOMPARE(page.contains(QLatin1String("Thanking you,")), last);
            QVERIFY(page.contains(QLatin1String("Quot No. : Q-15")));
            if (p > 0)
                QVERIFY(page.contains(QStringLiteral("Page # %1").arg(p + 1)));
            all += page;
        }
        // Searching all pages together finds each row wherever the page turned. The blank before
        // the number keeps row 1 from being found inside row 11 or 21.
        for (int i = 1; i <= 30; ++i)
            QVERIFY2(all.contains(QStringLiteral(" %1 Material %1 150.00 400.00 5.00 27.50 577.50").arg(i)),
                     qPrintable(QString::number(i)));
    }

private:
    // The file is named after the number of rows, so the quotations of 3 and of 30 rows do not
    // share a PDF.
    QString printQuotation(const QuotationRecord& q, const InvoiceOptions& o)
    {
        return pagedpdf::print(m_home.path(), QStringLiteral("quot%1").arg(q.lines.size()),
                               [&](report_output::PageJob& job) { return drawQuotation(job, q, o); });
    }
    // Chosen by the type of the record. The file name comes from the memo's number, and
    // longTextsStayInTheirBoxes() builds its path from the same field.
    QString print(const MemoRecord& m, const InvoiceOptions& o)
    {
        return pagedpdf::print(m_home.path(), m.invoiceNo, [&](report_output::PageJob& job) { return drawMemoBill(job, m, o); });
    }
    static QString AmountInWordsOf(const char* amount) { return AmountInWords(Decimal::fromText(QLatin1String(amount))); }
    static QString FormatAmountOf(int v) { return FormatAmount(Decimal(v)); }
    // The caller names the file, because all carting bills here keep the number C0007 from bill()
    // and would otherwise end up under one name.
    QString print(const CartingBillRecord& b, const InvoiceOptions& o, const QString& name)
    {
        return pagedpdf::print(m_home.path(), name, [&](report_output::PageJob& job) { return drawCartingBill(job, b, o); });
    }
    // Deletes the folder and the PDFs in it when the test object goes, so it has to be a member
    // that outlives all the tests and not a local of one.
    QTemporaryDir m_home;
};

// Supplies main(). The class is declared in a .cpp file, so the moc output must be included after
// it, or the code behind Q_OBJECT would be missing at link time.
QTEST_MAIN(tst_older_bill_layouts)
#include "tst_older_bill_layouts.moc"
