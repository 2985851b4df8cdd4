// Tax invoices printed to the "PDF" printer and read back as a customer's
// scanner would: the text (pdftotext), the QR picture decoded from a
// rasterised page (pdftoppm, zbarimg) to the bill's signed QR text, and the
// selection window's Code 39 bar code decoded to the bill number.
#include "InvoiceBillFixture.h"
#include "PdfRead.h"
#include "invoicing/bills/InvoiceRun.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/print/Printers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace invoices;
using report_output::PrintRun;

namespace {

QString pdfText(const QString& file) { return pdfread::text(file); }

int pdfPages(const QString& file)
{
    return pdfText(file).count(QChar(12)); // pdftotext ends every page with a form feed
}

QStringList decode(const QString& pdf, int page, int dpi, const QString& dir)
{
    return pdfread::codes(pdf, page, dpi, dir);
}

} // namespace

class tst_invoice_pdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        AppEnv::setHome(m_home.path());
        QVERIFY(Printers::select(Printers::pdfName()));
        QVERIFY(Printers::setPaperCode(9));
        for (const char* tool : {"pdftotext", "pdftoppm", "zbarimg"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
    }
    void cleanup() { Printers::setPdfOutputFile(QString()); }

    void invoiceText();
    void pageBreakAtFourteenLines();
    void fullPageOfLinesTurnsOnlyForTheTotals();
    void bothPrintsOriginalThenDuplicate();
    void qrPictureDecodesToTheSignedText();
    void longTextsStaySeparateOnPaper();
    void qrTextTooLongIsSaidBeforePrinting();
    void directionControlsAreNotPrinted();
    void barCodeDecodesToTheBillNumber();
    void failingPrinterIsReported();

private:
    // Prints the bills through the run; the PDF files written, oldest first.
    QStringList print(const QList<InvoiceRecord>& bills, const InvoiceOptions& o, BillRunOutcome* outcome = nullptr)
    {
        const QStringList before = pdfs();
        BillRunPlan plan;
        plan.to = PrintRun::To::Printer;
        plan.options = o;
        for (const InvoiceRecord& b : bills)
            plan.numbers << b.invoiceNo;
        plan.read = [bills](const QString& number, QString*) -> std::optional<InvoiceRecord> {
            for (const InvoiceRecord& b : bills)
                if (b.invoiceNo == number)
                    return b;
            return std::nullopt;
        };
        const BillRunOutcome out = runBills(plan);
        if (outcome)
            *outcome = out;
        QStringList made;
        for (const QString& f : pdfs())
            if (!before.contains(f))
                made << f;
        return made;
    }
    QStringList pdfs() const
    {
        QStringList out;
        const QDir d(m_home.path());
        for (const QString& f : d.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
            out << d.filePath(f);
        return out;
    }

    QTemporaryDir m_home;
    // Answers what a run says when it is over (where the "PDF" printer wrote).
    Ui::ScriptedUi m_ui;
};

void tst_invoice_pdf::invoiceText()
{
    const InvoiceRecord bill = invfix::bill();
    const QStringList files = print({bill}, invfix::options());
    QCOMPARE(files.size(), 1);
    const QString text = pdfText(files.first());
    for (const QString& s : {QStringLiteral("TAX INVOICE"), QStringLiteral("IRN : ") + bill.irn,
                             QStringLiteral("Ack.No. : 112410012345678"), QStringLiteral("Ack.Date : 31-05-2024 14:05:00"),
                             QStringLiteral("Rs.") + bill.billAmtInWords, QStringLiteral("Terms & Conditions :"),
                             QStringLiteral("2. Subject to Surat Jurisdiction."), QStringLiteral("Orignal"),
                             QStringLiteral("M/s. SHREE BUILDERS"), QStringLiteral("Bill Amount")})
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral("\n") + text));
    QCOMPARE(pdfPages(files.first()), 1);
    // the clerk is told where the pages went
    QVERIFY(m_ui.last() && m_ui.last()->text.contains(files.first()));
}

void tst_invoice_pdf::pageBreakAtFourteenLines()
{
    const QStringList one = print({invfix::bill({.lines = 13, .qrLength = invfix::kQrBesideHead})}, invfix::options());
    QCOMPARE(pdfPages(one.first()), 1);
    QVERIFY(!pdfText(one.first()).contains(QLatin1String("Continue to page")));
    const QStringList two = print({invfix::bill({.lines = 14, .qrLength = invfix::kQrBesideHead})}, invfix::options());
    QCOMPARE(pdfPages(two.first()), 2);
    const QStringList pages = pdfText(two.first()).split(QChar(12));
    QVERIFY(pages[0].contains(QLatin1String("Page # 1")));
    QVERIFY(pages[0].contains(QLatin1String("Continue to page # 2.......")));
    QVERIFY(pages[0].contains(QLatin1String("140.000")));
    QVERIFY(pages[0].contains(QLatin1String("70000.00")));
    QVERIFY(pages[1].contains(QLatin1String("Page # 2....")));
    QVERIFY(pages[1].contains(QLatin1String("Bill No : 00012")));
    QVERIFY(pages[1].contains(QLatin1String("Bill Amount")));
    QVERIFY(!pages[0].contains(QLatin1String("Bill Amount")));
}

// Lines that fill the first page turn it only for the totals: the second
// page holds the totals under a head without the running totals, as when
// they do not fit under the last line; one more line goes on the second
// page under the running totals.
void tst_invoice_pdf::fullPageOfLinesTurnsOnlyForTheTotals()
{
    const auto pages = [&](int lines) {
        const QStringList files =
            print({invfix::bill({.lines = lines, .qrLength = invfix::kQrBesideHead})}, invfix::options());
        return files.size() == 1 ? pdfText(files.first()).split(QChar(12), Qt::SkipEmptyParts) : QStringList();
    };
    const auto dc = [](int n) { return QStringLiteral("DC%1").arg(n, 3, 10, QLatin1Char('0')); };
    const QString first = pages(60).value(0);
    int onFirst = 0;
    while (first.contains(dc(onFirst + 1)))
        ++onFirst;
    QVERIFY2(onFirst > 14 && onFirst < 60, qPrintable(first));
    for (const int n : {onFirst, onFirst + 1}) {
        const QStringList p = pages(n);
        QCOMPARE(p.size(), 2);
        QVERIFY(p[0].contains(dc(onFirst)));
        QVERIFY(p[0].contains(QLatin1String("Continue to page # 2.......")));
        QVERIFY(!p[0].contains(QLatin1String("Bill Amount")));
        const bool lineFollows = n > onFirst;
        QCOMPARE(p[1].contains(dc(n)), lineFollows);
        QCOMPARE(p[1].contains(QLatin1String("Page # 2.......")), lineFollows);
        QCOMPARE(p[1].contains(QLatin1String("Page # : 1")), lineFollows);
        QVERIFY(p[1].contains(QLatin1String("Page # 2....")));
        QVERIFY(p[1].contains(QLatin1String("Bill Amount")));
    }
}

void tst_invoice_pdf::bothPrintsOriginalThenDuplicate()
{
    InvoiceOptions o = invfix::options();
    o.copy = CopyLabel::Both;
    BillRunOutcome out;
    // Two bills: every bill in each copy, each bill from a page of its own.
    const QStringList files = print({invfix::bill(), invfix::bill({.number = QStringLiteral("00013")})}, o, &out);
    QCOMPARE(out.jobs, 2);
    QCOMPARE(out.drawn, 4);
    QCOMPARE(files.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString text = pdfText(files[i]);
        QCOMPARE(pdfPages(files[i]), 2);
        QCOMPARE(text.count(i == 0 ? QLatin1String("Orignal") : QLatin1String("Duplicate")), 2);
        QVERIFY(!text.contains(i == 0 ? QLatin1String("Duplicate") : QLatin1String("Orignal")));
    }
    o.copy = CopyLabel::Duplicate;
    QVERIFY(pdfText(print({invfix::bill()}, o).first()).contains(QLatin1String("Duplicate")));
}

void tst_invoice_pdf::qrPictureDecodesToTheSignedText()
{
    // A signed QR text of the portal's length, read from a 150 dpi scan of
    // the page as from a finer one; the picture is kept without loss.
    const InvoiceRecord bill = invfix::bill();
    QVERIFY(bill.signedQrCode.size() >= 900);
    const QStringList files = print({bill}, invfix::options());
    QTemporaryDir dir;
    for (int dpi : {150, 300})
        QCOMPARE(decode(files.first(), 1, dpi, dir.path()), QStringList{QStringLiteral("QR-Code:") + bill.signedQrCode});
    const QString images = pdfread::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), files.first()});
    QVERIFY2(images.count(QLatin1Char('\n')) == 3, qPrintable(images)); // two heading lines, one picture
    QVERIFY2(!images.contains(QLatin1String("jpeg")) && !images.contains(QLatin1String("jpx")), qPrintable(images));
}

void tst_invoice_pdf::longTextsStaySeparateOnPaper()
{
    const InvoiceRecord bill = invfix::longBill();
    const QStringList files = print({bill}, invfix::longOptions());
    QCOMPARE(files.size(), 1);
    const QString text = pdfText(files.first());
    // Every figure stands apart from the text before it: the quantity of a
    // long material name in the summary, the line's quantity after its name.
    const QRegularExpression glued(QStringLiteral("[A-Za-z)]81\\.160"));
    QVERIFY2(!glued.match(text).hasMatch(), qPrintable(text));
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("(^|\\s)81\\.160(\\s|$)"))), 6);
    // The words of the long texts are all on the paper.
    const QString words = text.simplified();
    for (const char* s : {"INFRASTRUCTURE", "PVT", "RAILWAY", "394185", "SBIN0001234", "WASHED", "GRADED", "M-SAND",
                          "Material", "QSC/24-25/00012"})
        QVERIFY2(words.contains(QLatin1String(s)), s);
    QCOMPARE(decode(files.first(), 1, 150, QTemporaryDir().path()).size(), 1);
}

void tst_invoice_pdf::qrTextTooLongIsSaidBeforePrinting()
{
    InvoiceRecord tooLong = invfix::bill({.number = QStringLiteral("00013")});
    tooLong.signedQrCode = invfix::signedQr(3200);
    {
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::No);
        BillRunOutcome out;
        QCOMPARE(print({invfix::bill(), tooLong}, invfix::options(), &out), QStringList{});
        QCOMPARE(out.jobs, 0);
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().contains(QLatin1String("bill 00013 is too long")), qPrintable(ui.messages().first()));
        QVERIFY(!ui.messages().first().contains(QLatin1String("00012")));
    }
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Yes);
    const QStringList files = print({tooLong}, invfix::options());
    QCOMPARE(files.size(), 1);
    // the question, then where the pages went
    QCOMPARE(ui.messages().size(), 2);
    QVERIFY(ui.messages().at(1).contains(files.first()));
    QVERIFY(pdfText(files.first()).contains(QStringLiteral("IRN : ") + tooLong.irn));
}

void tst_invoice_pdf::directionControlsAreNotPrinted()
{
    InvoiceRecord bill = invfix::bill();
    bill.party->name = QStringLiteral("SHREE \u202EBUILDERS\u202C");
    const QString text = pdfText(print({bill}, invfix::options()).first());
    QVERIFY2(text.contains(QLatin1String("M/s. SHREE BUILDERS")), qPrintable(text));
    QVERIFY(!text.contains(QChar(0x202E)));
}

void tst_invoice_pdf::barCodeDecodesToTheBillNumber()
{
    InvoiceRecord bill = invfix::bill({.irn = false, .number = QStringLiteral("AB/00012")});
    const QStringList files = print({bill}, invfix::options(InvoiceForm::Selection));
    QTemporaryDir dir;
    QCOMPARE(decode(files.first(), 1, 300, dir.path()), QStringList{QStringLiteral("CODE-39:AB/00012")});
    // The dialog's form has none.
    const QStringList plain = print({bill}, invfix::options());
    QCOMPARE(decode(plain.first(), 1, 300, dir.path()), QStringList{});
}

void tst_invoice_pdf::failingPrinterIsReported()
{
    Ui::ScriptedUi ui;
    Printers::setPdfOutputFile(QDir(m_home.path()).filePath(QStringLiteral("no-such-folder/bill.pdf")));
    BillRunOutcome out;
    print({invfix::bill()}, invfix::options(), &out);
    QVERIFY(out.failed);
    QCOMPARE(out.jobs, 0);
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(ui.messages().first().startsWith(QLatin1String("The bill could not be printed.")));
}

QTEST_MAIN(tst_invoice_pdf)
#include "tst_invoice_pdf.moc"
