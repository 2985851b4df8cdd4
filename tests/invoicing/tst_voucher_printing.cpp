// The voucher pages printed to PDF and read back: a bank payment with the
// bills it settles in two columns, a cash receipt without bills, a credit
// note with its party, items and totals, a debit note of a party not in
// the masters; long names, narration and amounts read back word by word,
// each in its box. The "Printer Selection" dialog driven as the clerk does: the
// sales book's margins from its row, Preview and Print through the calling
// window's page on the chosen printer with its paper kept, Cancel keeping
// the margins, the colours stored for the book.
#include "Keys.h"
#include "PagedPdf.h"
#include "PdfText.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/routines/Words.h"
#include "invoicing/vouchers/VoucherPages.h"
#include "invoicing/vouchers/frmPrinter.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/print/DrawTarget.h"
#include "report_output/print/PageDraw.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace invoices;

namespace {

using qotest::WindowDriver;

// The letterhead shared by the page tests. The two address parts are expected on paper as one run,
// "Survey 12 Village Road".
InvoiceCompany company()
{
    InvoiceCompany c;
    c.name = QStringLiteral("SHREE STONE CRUSHER");
    c.add1 = QStringLiteral("Survey 12");
    c.add2 = QStringLiteral("Village Road");
    return c;
}

// Prints one page to a PDF called name in dir, letting draw fill it, and gives back the text read
// from that file. simplified() trims the ends and turns each run of blanks and line breaks into
// one space, so the tests can look for phrases without regard to column gaps. A page with nothing
// drawn gives an empty string.
QString onPage(const QString& dir, const QString& name, const std::function<void(DrawTarget&)>& draw)
{
    return pagedpdf::print(dir, name, [&](report_output::PageJob& job) {
               draw(*job.sink.page());
               return true;
           })
        .simplified();
}

} // namespace

// The page tests build their records in memory and need no database; the last two tests open a
// TestDb of their own. The page tests share one temporary folder, so each PDF needs its own name.
class tst_voucher_printing : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test and skips all the others if it fails, so none runs
    // without a usable home folder.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        AppEnv::setHome(m_home.path());
    }

    void bankPaymentWithSettledBills()
    {
        // The narration has blanks around it and a second part, "cleared"; on paper they must read
        // as one sentence, "On A/c. of Bills of July cleared".
        VoucherRecord v{QStringLiteral("BNKP"), QStringLiteral("17"), QStringLiteral("BP-204"), QDate(2024, 8, 2),
                        QStringLiteral("Patel Builders"), QStringLiteral("State Bank"), 12500,
                        QStringLiteral(" Bills of July "), QStringLiteral("cleared"), {}};
        // Eleven bills overflow the first column, which holds nine. The number is padded to three
        // digits, so i = 3 gives B003 of 3 July for 1003. Only that bill has a kasar of 5; the
        // others keep the default Decimal, printed as 0.00.
        for (int i = 1; i <= 11; ++i)
            v.settled.push_back({QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')), QDate(2024, 7, i), 1000 + i,
                                 i == 3 ? Decimal(5) : Decimal()});
        const QString s = onPage(m_home.path(), QStringLiteral("bnkp"),
                                 [&](DrawTarget& page) { drawCashBankVoucher(page, 500, v, company()); });
        for (const char* want : {"SHREE STONE CRUSHER", "Survey 12 Village Road", "PAYMENT", "No. : BP-204",
                                 "Date : 02-08-2024", "Debited to Patel Builders", "Credited to State Bank",
                                 "The Sum of Rupees", "Against", "Bill Bo. Date Amount Kasar", "B001 01-07-2024 1001.00 0.00",
                                 "B003 03-07-2024 1003.00 5.00", "B010 10-07-2024 1010.00", "By cheque",
                                 "On A/c. of Bills of July cleared", "For, SHREE STONE CRUSHER", "Rs.", "12500.00", "Sign",
                                 "This receipt is valid subject to realisation of cheque."})
            QVERIFY2(s.contains(QLatin1String(want)), qPrintable(QString(want) + "\n" + s));
        // The expected words come from AmountInWords itself, so this checks that they are on the
        // page, not how they are worded.
        QVERIFY(s.contains(AmountInWords(12500).simplified()));
        // The tenth bill starts the second column, with the headings again.
        QCOMPARE(s.count(QLatin1String("Bill Bo.")), 2);
    }

    // A party and a bank of long names, a seven-digit amount and a long
    // narration on the bank payment and receipt, and a long party and item
    // on a credit note, read back from the paper word by word: no word
    // stands over another or off the page, and the names are there whole.
    void longTextsStayInTheirBoxes_data()
    {
        QTest::addColumn<QString>("book");
        QTest::newRow("bank payment") << "BNKP";
        QTest::newRow("bank receipt") << "BNKR";
        QTest::newRow("credit note") << "CRNT";
    }
    // The text returned by onPage is not used here; the saved PDF is examined afterwards by
    // wordFaults, which reports its findings as a list, so an empty list is a pass.
    void longTextsStayInTheirBoxes()
    {
        QFETCH(QString, book);
        const QString party = QStringLiteral(
            "SHREE MAHALAXMI INFRASTRUCTURE DEVELOPERS AND ROAD CONSTRUCTION COMPANY PRIVATE LIMITED OF BHUJ");
        const QString bank = QStringLiteral("THE SABARKANTHA DISTRICT CENTRAL CO-OPERATIVE BANK LIMITED, HIMATNAGAR");
        InvoiceCompany c = company();
        c.name = QStringLiteral("SHREE MAHALAXMI STONE CRUSHER AND BLACK TRAP METAL WORKS OF SABARKANTHA");
        // The book is part of the file name, so the three rows do not overwrite each other's PDF.
        const QString name = QStringLiteral("long-") + book;
        // A credit note has its own record type and drawing routine; both bank books share the
        // voucher one.
        if (book == QLatin1String("CRNT")) {
            NoteRecord n;
            n.book = book;
            n.key = QStringLiteral("5");
            n.partyName = party;
            n.number = QStringLiteral("CN-2024-25/000012");
            n.date = QDate(2024, 9, 1);
            n.party = NoteParty{QStringLiteral("Plot 1204, Phase Four, Gujarat Industrial Development Corporation"),
                                QStringLiteral("Opposite the Old Bus Stand"), QStringLiteral("Naroda"),
                                QStringLiteral("24100200300"), {}};
            // Quantity, rate and amount agree: 3450.500 at 125 gives 431312.50. The net amount
            // below is set on its own and is not their sum.
            n.items = {{QStringLiteral("Rate difference on Black Trap Metal 40 mm for the month of August"),
                        QStringLiteral("3450.500"), 125, Decimal::fromText(QStringLiteral("431312.50"))}};
            n.othA = 25000;
            n.othD = QStringLiteral("Loading and unloading charges at the bridge site");
            n.netAmt = Decimal::fromText(QStringLiteral("4563125.50"));
            onPage(m_home.path(), name, [&](DrawTarget& page) { drawDebitCreditNote(page, 500, n, c); });
        } else {
            VoucherRecord v{book, QStringLiteral("17"), QStringLiteral("BP-2024-25/000204"), QDate(2024, 8, 2), party,
                            bank, Decimal::fromText(QStringLiteral("4563125.50")),
                            QStringLiteral("Bills of July for the carting of black trap metal to the canal bridge site "),
                            QStringLiteral("and the loading charges there"), {}};
            onPage(m_home.path(), name, [&](DrawTarget& page) { drawCashBankVoucher(page, 500, v, c); });
        }
        // These texts must be found unbroken on the page. The party is required for each book, the
        // bank only on the payment, and the seven-digit amount on both vouchers but not on the
        // note.
        QStringList whole{party};
        if (book == QLatin1String("BNKP"))
            whole << bank;
        if (book != QLatin1String("CRNT"))
            whole << QStringLiteral("4563125.50");
        const QStringList faults = qotest::wordFaults(QDir(m_home.path()).filePath(name + ".pdf"), whole);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void cashReceiptAndNothingWithoutAKey()
    {
        // The bank name, the second narration and the settled bills are left empty, as this is a
        // plain cash receipt.
        VoucherRecord v{QStringLiteral("CASR"), QStringLiteral("3"), QStringLiteral("CR-9"), QDate(2024, 8, 3),
                        QStringLiteral("Ramesh Bhai"), {}, 750, QStringLiteral("Advance"), {}, {}};
        const QString s = onPage(m_home.path(), QStringLiteral("casr"),
                                 [&](DrawTarget& page) { drawCashBankVoucher(page, 500, v, company()); });
        for (const char* want : {"RECEIPT", "Received with Thanks From", "Ramesh Bhai", "By cash", "750.00"})
            QVERIFY2(s.contains(QLatin1String(want)), want);
        // Without settled bills the "Against" part must be gone, and the cheque's realisation line
        // has no place on a cash receipt.
        QVERIFY(!s.contains(QLatin1String("Against")));
        QVERIFY(!s.contains(QLatin1String("realisation")));
        // Only the key is cleared and the rest of the record stays filled, so the blank page is
        // due to the missing key alone.
        v.key.clear();
        QVERIFY(onPage(m_home.path(), QStringLiteral("nokey"),
                       [&](DrawTarget& page) { drawCashBankVoucher(page, 500, v, company()); })
                    .isEmpty());
    }

    void creditAndDebitNotes()
    {
        NoteRecord n;
        n.book = QStringLiteral("CRNT");
        n.key = QStringLiteral("5");
        n.partyName = QStringLiteral("Mehta Infra");
        n.number = QStringLiteral("CN-12");
        n.date = QDate(2024, 9, 1);
        n.party = NoteParty{QStringLiteral("Plot 4"), QStringLiteral("GIDC"), QStringLiteral("Phase 2"),
                            QStringLiteral("24100200300"), {}};
        // The figures add up to the net amount: 20.000 at 25 is 500 and 1.500 at 600 is 900,
        // together 1400; less 40 discount and plus 70 VAT makes 1430.
        n.items = {{QStringLiteral("Rate change 40 MM"), QStringLiteral("20.000"), 25, 500},
                   {QStringLiteral("Short weight"), QStringLiteral("1.500"), 600, 900}};
        n.disA = 40;
        // The percentage is printed as given and not used to work out the discount: 2 % of 1400
        // would be 28, yet the page must show 40.00.
        n.disP = 2;
        n.stA = 70;
        n.netAmt = 1430;
        const QString s = onPage(m_home.path(), QStringLiteral("crnt"),
                                 [&](DrawTarget& page) { drawDebitCreditNote(page, 500, n, company()); });
        // The closing line asks the party for the opposite document: a credit note calls for a
        // debit note, and the debit note further down for a credit note.
        for (const char* want : {"CREDIT NOTE", "Mehta Infra", "Credit Note No. : CN-12", "Plot 4", "GIDC",
                                 "Date : 01-09-2024", "TIN No. : 24100200300", "SR.#", "QTY. RATE AMOUNT",
                                 "1. Rate change 40 MM 20.000 25.00 500.00", "2. Short weight 1.500 600.00 900.00",
                                 "Discount 2.00 % 40.00", "VAT 70.00", "Total 1430.00", "Rupees",
                                 "Please issue Debit Note for the Same.", "[Authorised Signatory]"})
            QVERIFY2(s.contains(QLatin1String(want)), qPrintable(QString(want) + "\n" + s));
        // The same record is reused as a debit note. Its party is reset and its items are cleared,
        // while the number, date and amounts stay, so the total must still read 1430.00.
        n.book = QStringLiteral("DBNT");
        n.party.reset();
        n.items.clear();
        const QString d = onPage(m_home.path(), QStringLiteral("dbnt"),
                                 [&](DrawTarget& page) { drawDebitCreditNote(page, 500, n, company()); });
        for (const char* want : {"DEBIT NOTE", "Debit Note No. : CN-12", "Date : 01-09-2024", "Total 1430.00",
                                 "Please issue Credit Note for the Same."})
            QVERIFY2(d.contains(QLatin1String(want)), want);
        // With no items, the table's headings are left out too.
        QVERIFY(!d.contains(QLatin1String("QTY. RATE AMOUNT")));
    }

    void settledBillsReadWithTheirDates()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = CnYear();
        // The bills rows are inserted without a date; the one expected below, 30 July, can only
        // come from the Sale row whose invno equals the billno.
        QVERIFY(c.exec("INSERT INTO bills (mastid, dbc, billno, BILLaMT, kasar_a) VALUES (?, ?, ?, ?, ?)",
                       {17, "BNKR", "C00004/24-25", 2500, 10}));
        // This row has the same mastid, 17, but another book. It must be left out, as voucher
        // numbers repeat from book to book.
        QVERIFY(c.exec("INSERT INTO bills (mastid, dbc, billno, BILLaMT, kasar_a) VALUES (?, ?, ?, ?, ?)",
                       {17, "CASR", "C00009/24-25", 99, 0}));
        QVERIFY(c.exec("INSERT INTO Sale (Id, dbc, invno, date) VALUES (?, ?, ?, ?)",
                       {40, "SALE", "C00004/24-25", QDate(2024, 7, 30)}));
        std::vector<SettledBill> bills;
        QVERIFY(readSettledBills(c, QStringLiteral("17"), QStringLiteral("BNKR"), &bills));
        // Exactly one bill must come back, which also makes bills[0] valid to read.
        QCOMPARE(bills.size(), size_t(1));
        QCOMPARE(bills[0].billNo, QStringLiteral("C00004/24-25"));
        QCOMPARE(bills[0].date, QDate(2024, 7, 30));
        QCOMPARE(bills[0].amount, Decimal(2500));
        QCOMPARE(bills[0].kasar, Decimal(10));
    }

    void printerSelection()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The dialog finds this row by its dbc, which must equal StrForm. The margins go in as 1.5
        // and 0.75 and are shown with two decimals.
        QVERIFY(CnMain().exec("INSERT INTO ReNumVoucher (Name, dbc, BillTop, BillLeft) VALUES (?, ?, ?, ?)",
                              {"Sales", "SALE", "1.5", "0.75"}));
        QVERIFY(Printers::select(Printers::pdfName()));
        QVERIFY(Printers::setPaperCode(11)); // the clerk's A5
        const QString pdf = db.home().file(QStringLiteral("voucher.pdf"));
        // The output file is a setting of Printers, not of the dialog, so it outlives this test
        // unless cleared; that is done once the PDF has been read.
        Printers::setPdfOutputFile(pdf);
        Ui::ScriptedUi ui;
        // Records the margins of each call to the page, so both the number of calls and their
        // values can be compared.
        QList<std::pair<double, double>> margins;
        frmPrinter d;
        // The book and the page callback are set before load(), which fills the margin boxes from
        // the book's row.
        d.StrForm = QStringLiteral("SALE");
        d.CallingForm = [&](DrawTarget& page, double top, double left) {
            margins.append({top, left});
            report_output::drawText(page, 1000, 1000, QStringLiteral("SALES VOUCHER PAGE"));
        };
        d.load();
        QVERIFY(qotest::showActive(&d));
        QCOMPARE(d.txtTMargin->text(), QStringLiteral("1.50"));
        QCOMPARE(d.txtLMargin->text(), QStringLiteral("0.75"));
        d.cmbPrinter->setCurrentText(Printers::pdfName());

        int previews = 0;
        // The answer to the modal preview has to be waiting before the button is pressed, since
        // the press does not return until the preview has closed.
        ui.onModal([&](QWidget*) { ++previews; return 0; });
        QVERIFY(WindowDriver(&d).press("cmdPreview"));
        QCOMPARE(previews, 1);
        QCOMPARE(Printers::paperCode(), 11);
        QVERIFY(WindowDriver(&d).set("txtTMargin", QStringLiteral("2")));
        QVERIFY(WindowDriver(&d).press("cmdOk"));
        // One call came from Preview with the stored margins and one from Print with the top
        // changed to 2; the left stays 0.75. These values are exact in binary, so comparing
        // doubles for equality works.
        QCOMPARE(margins, (QList<std::pair<double, double>>{{1.5, 0.75}, {2, 0.75}}));
        // Neither the preview nor the print may change the paper chosen beforehand.
        QCOMPARE(Printers::paperCode(), 11);
        QVERIFY(qotest::pdfText(pdf).contains(QLatin1String("SALES VOUCHER PAGE")));
        QVERIFY(!d.isVisible());
        Printers::setPdfOutputFile(QString());

        // Cancel keeps the margins in the book's row; a colour is kept too.
        frmPrinter again;
        // No page callback is given this time, as nothing is previewed or printed.
        again.StrForm = QStringLiteral("SALE");
        again.load();
        QVERIFY(qotest::showActive(&again));
        // chooseColor() returns a reference to a replaceable function; putting a fixed blue there
        // avoids a colour dialog that would wait for a user. It stays replaced for the rest of the
        // run.
        frmPrinter::chooseColor() = [](QWidget*, const QColor&) { return std::optional<QColor>(QColor(0, 0, 255)); };
        QVERIFY(WindowDriver(&again).press("cmdColorLine"));
        QVERIFY(WindowDriver(&again).set("txtLMargin", QStringLiteral("1.2")));
        QVERIFY(WindowDriver(&again).press("cmdCancel"));
        QSqlQuery q = CnMain().query("SELECT BillTop, BillLeft, BillColorLine FROM ReNumVoucher WHERE dbc = ?", {"SALE"});
        QVERIFY(q.next());
        // The top margin is still 1.50 although 2 was used for printing: the first dialog's OK did
        // not store it, and the second loaded the old value and wrote it back on Cancel.
        QCOMPARE(q.value(0).toString(), QStringLiteral("1.50"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("1.20"));
        // The colour is stored with blue in the high byte and red in the low one, so pure blue,
        // QColor(0, 0, 255), becomes 0xFF0000.
        QCOMPARE(q.value(2).toInt(), 0xFF0000);
    }

private:
    // The folder and the PDFs in it are removed when the test object is destroyed.
    QTemporaryDir m_home;
};

// QTEST_MAIN creates the QApplication that the dialog's widgets cannot do without.
QTEST_MAIN(tst_voucher_printing)
#include "tst_voucher_printing.moc"
