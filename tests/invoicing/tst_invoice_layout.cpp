// The tax invoice drawn on the recording target: the positions of the head
// and the first line, page breaks with running totals, the totals rows by tax
// kind (TCS included), copy labels, black printing, the selection window's
// twin with its bar code, and the QR picture and its file.
#include "AppEnv.h"
#include "bills/Code39.h"
#include "InvoiceBillFixture.h"
#include "bills/QrPicture.h"
#include "SlipBlocks.h"
#include "SlipOptions.h"
#include "bills/TaxInvoiceLayout.h"
#include "print/PageSink.h"
#include "print/RecordingTarget.h"
#include "routines/Numbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace invoices;
using report_output::RecordingSink;

namespace {

constexpr double kChar = 100, kLine = 200;

struct Drawn {
    RecordingTarget target;
    double T = slips::cmToTwips(0.5), L = slips::cmToTwips(0.5), W = slips::cmToTwips(18);
    double B = T + slips::cmToTwips(21);

    const RecordingTarget::Text* find(const QString& t) const { return target.find(t); }
    QStringList texts(int page = -1) const
    {
        QStringList out;
        for (const auto& t : target.texts())
            if (page < 0 || t.page == page)
                out << t.text;
        return out;
    }
    // Where a right-aligned text ends.
    double endOf(const RecordingTarget::Text* t) const { return t->x + t->text.size() * kChar; }
};

std::unique_ptr<Drawn> draw(const InvoiceRecord& bill, const InvoiceOptions& o)
{
    auto d = std::make_unique<Drawn>();
    d->target.setFixedMetrics(kChar, kLine);
    RecordingSink sink(d->target, QSizeF(11906, 16838));
    slips::SlipJob job(sink);
    if (!drawTaxInvoice(job, bill, o))
        qWarning("drawing failed");
    return d;
}

QString amount(const Decimal& v) { return FormatAmount(v); }

// Positions pass through the text primitive as floats.
bool near(double a, double b) { return qAbs(a - b) < 0.5; }
#define QNEAR(a, b) QVERIFY2(near((a), (b)), qPrintable(QStringLiteral("%1 != %2").arg(a).arg(b)))

} // namespace

class tst_invoice_layout : public QObject {
    Q_OBJECT
private slots:
    void firstLineAndHead();
    void thirteenLinesFitOnePage();
    void fourteenLinesPutTheTotalsOnPageTwo();
    void breakInsideTheLinesCarriesRunningTotals_data();
    void breakInsideTheLinesCarriesRunningTotals();
    void totalRows_data();
    void totalRows();
    void copyLabels_data();
    void copyLabels();
    void allBlack();
    void billWithoutParty();
    void twinForm();
    void noTermsLeaveFiveLines();
    void qrPictureAndFile();
    void qrFileNamesStayInTheFolder_data();
    void qrFileNamesStayInTheFolder();
};

void tst_invoice_layout::firstLineAndHead()
{
    const auto d = draw(invfix::bill(), invfix::options());
    const auto* first = d->find(QStringLiteral("DC001"));
    QVERIFY(first);
    QNEAR(first->y, d->T + 4200);
    QNEAR(first->x, d->L + 1800 + 100);
    const auto* title = d->find(QStringLiteral("TAX INVOICE"));
    QVERIFY(title);
    QCOMPARE(title->fontSize, 12.0);
    QVERIFY(title->bold);
    QCOMPARE(title->color, quint32(16711680));
    QCOMPARE(d->find(QStringLiteral("TEST STONE CRUSHER"))->color, quint32(255));
    QVERIFY(d->find(QStringLiteral("NH 48 KAMREJ SURAT")));
    QVERIFY(d->find(QStringLiteral("IRN : ") + invfix::bill().irn));
    QVERIFY(d->find(QStringLiteral("Ack.No. : 112410012345678")));
    QVERIFY(d->find(QStringLiteral("Ack.Date : 31-05-2024 14:05:00")));
    QVERIFY(d->find(QStringLiteral("M/s. SHREE BUILDERS")));
    QVERIFY(d->find(QStringLiteral(":  24BBBBB1111B1Z5")));
    QVERIFY(d->find(QStringLiteral(":  Gujarat  /  Code : 24")));
    QVERIFY(d->find(QStringLiteral(": 00012")));
    QVERIFY(d->find(QStringLiteral(": 31-05-2024")));
    // The quantity ends at L + 7000, the amount at R - 70.
    const auto* qty = d->find(QStringLiteral("10.000"));
    QNEAR(d->endOf(qty), d->L + 7000);
    const auto* amt = d->find(QStringLiteral("5000.00"));
    QNEAR(d->endOf(amt), d->L + d->W - 70);
    // The amount in words and the terms.
    QVERIFY(d->find(QStringLiteral("Rs.") + invfix::bill().billAmtInWords));
    QVERIFY(d->find(QStringLiteral("1. Payment within 15 days.")));
    QVERIFY(d->find(QStringLiteral("[Authorised Signatory]")));
}

void tst_invoice_layout::thirteenLinesFitOnePage()
{
    const auto d = draw(invfix::bill({.lines = 13}), invfix::options());
    QCOMPARE(d->target.page(), 0);
    for (const QString& t : d->texts())
        QVERIFY2(!t.startsWith(QLatin1String("Page #")) && !t.startsWith(QLatin1String("Continue")), qPrintable(t));
    // One frame, from T.
    int frames = 0;
    for (const auto& l : d->target.lines())
        frames += l.box && near(l.y1, d->T) && near(l.x1, d->L + 135);
    QCOMPARE(frames, 1);
}

void tst_invoice_layout::fourteenLinesPutTheTotalsOnPageTwo()
{
    const InvoiceRecord bill = invfix::bill({.lines = 14});
    const auto d = draw(bill, invfix::options());
    QCOMPARE(d->target.page(), 1);
    const auto* pageNo = d->find(QStringLiteral("Page # 1"));
    QVERIFY(pageNo);
    QCOMPARE(pageNo->page, 0);
    QNEAR(pageNo->y, d->T + 100);
    QNEAR(d->endOf(pageNo), d->L + d->W - 100);
    const auto* cont = d->find(QStringLiteral("Continue to page # 2......."));
    QVERIFY(cont);
    QCOMPARE(cont->page, 0);
    const double lastLineY = d->T + 4200 + 13 * 270;
    QNEAR(cont->y, lastLineY + 270 + 25);
    QVERIFY(d->find(QStringLiteral("Page # : 1 Total")));
    QCOMPARE(d->find(QStringLiteral("140.000"))->page, 0); // the running quantity under the lines
    const auto* head = d->find(QStringLiteral("Page # 2...."));
    QVERIFY(head);
    QCOMPARE(head->page, 1);
    QNEAR(head->y, d->T);
    QCOMPARE(d->find(QStringLiteral("Bill No : 00012"))->page, 1);
    QVERIFY(!d->find(QStringLiteral("Page # : 1  Total")));
    QCOMPARE(d->find(QStringLiteral("Bill Amount"))->page, 1);
    QCOMPARE(d->find(QStringLiteral("Bill Amount"))->y > d->T + 350, true);
}

void tst_invoice_layout::breakInsideTheLinesCarriesRunningTotals_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("head");
    QTest::addColumn<int>("onPageOne"); // the twin's head is a line taller
    QTest::newRow("dialog") << int(InvoiceForm::Dialog) << QStringLiteral("Page # 2.......") << 28;
    QTest::newRow("selection") << int(InvoiceForm::Selection) << QStringLiteral("Page # 2....") << 27;
}

void tst_invoice_layout::breakInsideTheLinesCarriesRunningTotals()
{
    QFETCH(int, form);
    QFETCH(QString, head);
    QFETCH(int, onPageOne);
    const auto d = draw(invfix::bill({.lines = 30}), invfix::options(InvoiceForm(form)));
    // The last line of page 1 ends beyond B - 200.
    const auto* last = d->find(QStringLiteral("DC%1").arg(onPageOne, 3, 10, QLatin1Char('0')));
    const auto* next = d->find(QStringLiteral("DC%1").arg(onPageOne + 1, 3, 10, QLatin1Char('0')));
    QCOMPARE(last->page, 0);
    QCOMPARE(next->page, 1);
    QNEAR(next->y, d->T + 350);
    const auto* bottom = d->find(QStringLiteral("Page # : 1 Total"));
    QVERIFY(bottom);
    QNEAR(bottom->y, d->B);
    QCOMPARE(bottom->page, 0);
    // The running totals of page 1, at its bottom and at the top of page 2.
    const QString qty = FormatQty(Decimal::fromInt(10 * onPageOne));
    const QString amt = FormatAmount(Decimal::fromInt(5000 * onPageOne));
    int seen = 0;
    for (const auto& t : d->target.texts())
        if (t.text == qty || t.text == amt)
            seen += t.page == 0 ? (near(t.y, d->B) ? 1 : 0) : (near(t.y, d->T) ? 10 : 0);
    QCOMPARE(seen, 22);
    QVERIFY(d->find(QStringLiteral("Page # : 1  Total")));
    QCOMPARE(d->find(QStringLiteral("Page # : 1  Total"))->page, 1);
    QVERIFY(d->find(head));
    const auto* pageNo = d->find(QStringLiteral("Page # 1"));
    if (InvoiceForm(form) == InvoiceForm::Selection)
        QNEAR(pageNo->x, d->L + 150 + 100);
    else
        QNEAR(d->endOf(pageNo), d->L + d->W - 100);
}

void tst_invoice_layout::totalRows_data()
{
    QTest::addColumn<bool>("interState");
    QTest::addColumn<QString>("gstP");
    QTest::addColumn<QString>("royalty");
    QTest::addColumn<QString>("tcsP");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("notShown");
    QTest::newRow("9 + 9 with royalty") << false << "18" << "50" << "0"
                                        << QStringList{"+ SGST9.00 %", "+ CGST9.00 %", "+ Royalty 50/Ton", "+ GST On "}
                                        << QStringList{"+ IGST18.00 %"};
    QTest::newRow("IGST 18") << true << "18" << "50" << "0" << QStringList{"+ IGST18.00 %"}
                             << QStringList{"+ SGST9.00 %", "+ CGST9.00 %"};
    QTest::newRow("no royalty") << false << "5" << "0" << "0" << QStringList{"+ SGST2.50 %"}
                                << QStringList{"+ Royalty 0/Ton", "+ GST On "};
    QTest::newRow("TCS") << false << "5" << "50" << "1" << QStringList{"+ TCS1.00 %", "+ SGST2.50 %"}
                         << QStringList{};
}

void tst_invoice_layout::totalRows()
{
    QFETCH(bool, interState);
    QFETCH(QString, gstP);
    QFETCH(QString, royalty);
    QFETCH(QString, tcsP);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    const QByteArray g = gstP.toLatin1(), r = royalty.toLatin1(), t = tcsP.toLatin1();
    const InvoiceRecord bill =
        invfix::bill({.lines = 3, .interState = interState, .gstP = g.constData(), .royalty = r.constData(),
                      .tcsP = t.constData()});
    const auto d = draw(bill, invfix::options());
    for (const QString& s : shown)
        QVERIFY2(d->find(s), qPrintable(s));
    for (const QString& s : notShown)
        QVERIFY2(!d->find(s), qPrintable(s));
    // The printed parts add up to the printed bill amount: every amount of the
    // label column from "Total Amount" on, the "+ GST On " subtotal left out.
    const auto* billAmt = d->find(QStringLiteral("Bill Amount"));
    QVERIFY(billAmt);
    Decimal sum;
    for (const auto& label : d->target.texts()) {
        if (!near(label.x, d->L + 7100 + 100) || label.text == QLatin1String("Bill Amount") ||
            label.text == QLatin1String("+ GST On "))
            continue;
        for (const auto& value : d->target.texts())
            if (near(value.y, label.y) && near(d->endOf(&value), d->L + d->W - 100))
                sum += Decimal::fromText(value.text);
    }
    QCOMPARE(sum.toString(2), bill.billAmt.toString(2));
    bool amountShown = false;
    for (const auto& value : d->target.texts())
        amountShown = amountShown || (near(value.y, billAmt->y) && value.text == amount(bill.billAmt));
    QVERIFY(amountShown);
    if (!bill.tcsAmt.isZero())
        QVERIFY(d->find(amount(bill.tcsAmt)));
}

void tst_invoice_layout::copyLabels_data()
{
    QTest::addColumn<bool>("irn");
    QTest::addColumn<int>("copy");
    QTest::addColumn<QString>("label");
    QTest::newRow("original") << true << int(CopyLabel::Original) << "Orignal";
    QTest::newRow("duplicate") << true << int(CopyLabel::Duplicate) << "Duplicate";
    QTest::newRow("both") << true << int(CopyLabel::Both) << "[ ] Orignal - [ ] Duplicate";
    QTest::newRow("no IRN, no label") << false << int(CopyLabel::Original) << QString();
}

void tst_invoice_layout::copyLabels()
{
    QFETCH(bool, irn);
    QFETCH(int, copy);
    QFETCH(QString, label);
    InvoiceOptions o = invfix::options();
    o.copy = CopyLabel(copy);
    const auto d = draw(invfix::bill({.irn = irn}), o);
    for (const char* l : {"Orignal", "Duplicate", "[ ] Orignal - [ ] Duplicate"}) {
        const auto* t = d->find(QLatin1String(l));
        QCOMPARE(bool(t), label == QLatin1String(l));
        if (t) {
            QCOMPARE(t->fontSize, 10.0);
            QNEAR(d->endOf(t), d->L + d->W - 100);
        }
    }
    QCOMPARE(bool(d->find(QStringLiteral("Ack.No. : 112410012345678"))), irn);
    QCOMPARE(d->target.pictures().size(), irn ? 1 : 0);
}

void tst_invoice_layout::allBlack()
{
    InvoiceOptions o = invfix::options();
    o.allBlack = true;
    const auto d = draw(invfix::bill(), o);
    for (const auto& t : d->target.texts())
        QVERIFY2(t.color == 0, qPrintable(t.text));
    const auto coloured = draw(invfix::bill(), invfix::options());
    QCOMPARE(coloured->find(QStringLiteral("For, TEST STONE CRUSHER"))->color, quint32(255));
    QCOMPARE(coloured->find(amount(invfix::bill().billAmt))->color, quint32(16711680));
}

void tst_invoice_layout::billWithoutParty()
{
    InvoiceRecord bill = invfix::bill();
    bill.party.reset();
    bill.remark1 = QStringLiteral("CASH");
    QVERIFY(draw(bill, invfix::options())->find(QStringLiteral("M/s. CASH")));
    const auto twin = draw(bill, invfix::options(InvoiceForm::Selection));
    QVERIFY(twin->find(QStringLiteral("M/s. ")));
    QVERIFY(!twin->find(QStringLiteral("M/s. CASH")));
}

void tst_invoice_layout::twinForm()
{
    const auto d = draw(invfix::bill(), invfix::options(InvoiceForm::Selection));
    QVERIFY(d->find(QStringLiteral("NH 48")));
    QVERIFY(d->find(QStringLiteral("KAMREJ SURAT")));
    QVERIFY(!d->find(QStringLiteral("KAMREJ SURAT"))->bold);
    QCOMPARE(d->find(QStringLiteral("For, TEST STONE CRUSHER"))->color, quint32(0));
    QCOMPARE(d->find(amount(invfix::bill().billAmt))->color, quint32(0));
    QVERIFY(d->find(QStringLiteral("Goods once sold will not be taken back")));
    QVERIFY(!d->find(QStringLiteral("E. & O.E.")));
    QVERIFY(draw(invfix::bill(), invfix::options())->find(QStringLiteral("E. & O.E.")));
    // The bar code: filled bars centred in W - 100 from L, above the signatory line.
    const auto* sign = d->find(QStringLiteral("[Authorised Signatory]"));
    double left = 1e9, right = 0;
    int bars = 0;
    for (const auto& l : d->target.lines()) {
        if (!l.box || l.y1 < sign->y - 300 || l.y1 > sign->y)
            continue;
        ++bars;
        left = std::min(left, l.x1);
        right = std::max(right, l.x2);
    }
    QVERIFY2(bars > 20, qPrintable(QString::number(bars)));
    QNEAR((left + right) / 2, d->L + (d->W - 100) / 2);
    // Code 39 cannot carry a lower-case letter of its own: the text stands in.
    InvoiceRecord odd = invfix::bill({.number = QStringLiteral("ab#1")});
    QVERIFY(draw(odd, invfix::options(InvoiceForm::Selection))->find(QStringLiteral("*ab#1*")));
}

void tst_invoice_layout::noTermsLeaveFiveLines()
{
    InvoiceRecord bill = invfix::bill();
    const auto with = draw(bill, invfix::options());
    bill.terms.clear();
    const auto without = draw(bill, invfix::options());
    QCOMPARE(without->find(QStringLiteral("[Authorised Signatory]"))->y,
             with->find(QStringLiteral("[Authorised Signatory]"))->y);
}

void tst_invoice_layout::qrPictureAndFile()
{
    QTemporaryDir dir;
    InvoiceOptions o = invfix::options();
    o.qrFolder = dir.path();
    const auto d = draw(invfix::bill({.number = QStringLiteral("AB/00012")}), o);
    QCOMPARE(d->target.pictures().size(), 1);
    const auto& p = d->target.pictures().first();
    QNEAR(p.x, d->L + d->W - 1550);
    QNEAR(p.y, d->T + 50);
    QCOMPARE(p.w, 1500.0);
    QCOMPARE(p.h, 1400.0);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("AB-00012.bmp"))));
    // Without the phone line the e-invoice rule stands beside the picture:
    // it stops short of it instead of crossing it.
    InvoiceOptions shortHead = invfix::options();
    shortHead.company.phoneLine.clear();
    const auto s = draw(invfix::bill(), shortHead);
    const auto* irn = s->find(QStringLiteral("IRN : ") + invfix::bill().irn);
    bool ruleSeen = false;
    for (const auto& l : s->target.lines()) {
        if (!l.box && near(l.y1, irn->y - 50) && near(l.y2, l.y1)) {
            ruleSeen = true;
            QVERIFY(l.x2 < s->L + s->W - 1550);
        }
    }
    QVERIFY(ruleSeen);
    // A missing folder leaves only the file out.
    o.qrFolder = dir.filePath(QStringLiteral("missing"));
    QCOMPARE(draw(invfix::bill(), o)->target.pictures().size(), 1);
}

void tst_invoice_layout::qrFileNamesStayInTheFolder_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "00012" << "00012.bmp";
    QTest::newRow("prefix") << "AB/00012" << "AB-00012.bmp";
    QTest::newRow("two slashes") << "AB/24/7" << "AB-24-7.bmp";
    QTest::newRow("parent folder") << "../../etc/x" << "------etc-x.bmp";
    QTest::newRow("back slash and colon") << "C:\\x" << "C--x.bmp";
    QTest::newRow("empty") << "" << "-.bmp";
}

void tst_invoice_layout::qrFileNamesStayInTheFolder()
{
    QFETCH(QString, number);
    QFETCH(QString, file);
    const QString path = qrFileName(QStringLiteral("/data/QRCodeImage"), number);
    QCOMPARE(path, QStringLiteral("/data/QRCodeImage/") + file);
}

QTEST_MAIN(tst_invoice_layout)
#include "tst_invoice_layout.moc"
