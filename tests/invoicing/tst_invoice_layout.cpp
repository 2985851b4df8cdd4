// The tax invoice drawn on the recording target: the positions of the head
// and the first line, page breaks with running totals, the totals rows by tax
// kind (TCS included), copy labels, black printing, the selection window's
// twin with its bar code, and the QR picture and its file.
#include "InvoiceBillFixture.h"
#include "core/routines/Numbers.h"
#include "invoicing/bills/Code39.h"
#include "invoicing/bills/QrPicture.h"
#include "invoicing/bills/TaxInvoiceLayout.h"
#include "platform/AppEnv.h"
#include "platform/print/RecordingTarget.h"
#include "report_output/print/PagePen.h"
#include "report_output/print/PageSink.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace invoices;
using report_output::RecordingSink;

namespace {

constexpr double kChar = 100, kLine = 200;

// One finished drawing with the page measures the expectations are written against. T and L are
// the top and left margins, W the width and B = T + 21 cm the bottom, all in twips, so a check
// reads as an offset from the frame.
struct Drawn {
    RecordingTarget target;
    double T = report_output::cmToTwips(0.5), L = report_output::cmToTwips(0.5), W = report_output::cmToTwips(18);
    double B = T + report_output::cmToTwips(21);

    const RecordingTarget::Text* find(const QString& t) const { return target.find(t); }
    // Pages count from 0; the default of -1 takes the texts of every page.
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

// Draws one bill on an A4 page (11906 x 16838 twips). The metrics are set before the drawing
// starts, because the layout measures texts as it places them. The sink and the job end here,
// while the recording lives on in the returned object. A failed drawing gives a warning, and the
// caller's own checks then judge what was recorded.
std::unique_ptr<Drawn> draw(const InvoiceRecord& bill, const InvoiceOptions& o)
{
    auto d = std::make_unique<Drawn>();
    d->target.setFixedMetrics(kChar, kLine);
    RecordingSink sink(d->target, QSizeF(11906, 16838));
    report_output::PageJob job(sink);
    if (!drawTaxInvoice(job, bill, o))
        qWarning("drawing failed");
    return d;
}

QString amount(const Decimal& v) { return FormatAmount(v); }

// Positions pass through the text primitive as floats.
bool near(double a, double b) { return qAbs(a - b) < 0.5; }
// A macro and not a function, so that a failure is reported at the caller's line and leaves the
// calling test; both values go into the message.
#define QNEAR(a, b) QVERIFY2(near((a), (b)), qPrintable(QStringLiteral("%1 != %2").arg(a).arg(b)))


// The texts in drawing order, used to explain a failed search.
QStringList texts(const RecordingTarget& target)
{
    QStringList out;
    for (const auto& t : target.texts())
        out << t.text;
    return out;
}

// A text's extent on the page, measured in its own font.
QRectF extentOf(RecordingTarget& target, const RecordingTarget::Text& t)
{
    // The recorded font is set on the target itself and stays set, so this is for use after the
    // drawing is done.
    target.setFontName(t.fontName);
    target.setFontSize(t.fontSize);
    target.setFontBold(t.bold);
    target.setFontItalic(t.italic);
    return QRectF(t.x, t.y, target.textWidth(t.text), target.textHeight(t.text));
}

// The length two spans share, with the ends of each in either order. 0..10 and 7..20 give 3; a
// negative result is the gap between them, as 0..10 and 12..20 give -2.
double overlap(double a1, double a2, double b1, double b2)
{
    return std::min(std::max(a1, a2), std::max(b1, b2)) - std::max(std::min(a1, a2), std::min(b1, b2));
}

// What crosses what on the drawn pages: a rule or a box's side through a
// text, a text over the QR picture, two texts over each other.
QStringList crossings(RecordingTarget& target)
{
    struct Segment {
        double x1, y1, x2, y2;
        int page;
    };
    // A box is split into its four sides, so that a text standing inside it counts as clear and
    // only one cut by a side is reported.
    QList<Segment> segments;
    for (const auto& l : target.lines()) {
        if (!l.box) {
            segments.append({l.x1, l.y1, l.x2, l.y2, l.page});
            continue;
        }
        segments.append({l.x1, l.y1, l.x2, l.y1, l.page});
        segments.append({l.x1, l.y2, l.x2, l.y2, l.page});
        segments.append({l.x1, l.y1, l.x1, l.y2, l.page});
        segments.append({l.x2, l.y1, l.x2, l.y2, l.page});
    }
    QStringList out;
    const auto& texts = target.texts();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto& t = texts[i];
        // Blank texts leave no ink, so nothing can cross them.
        if (t.text.trimmed().isEmpty())
            continue;
        const QRectF e = extentOf(target, t);
        for (const Segment& s : segments) {
            if (s.page != t.page)
                continue;
            // A segment whose x does not change is taken as vertical, any other as horizontal at
            // y1. The margin of 1 twip lets a text touch a rule without being reported.
            const bool vertical = qAbs(s.x1 - s.x2) < 0.5;
            const bool through = vertical ? s.x1 > e.left() + 1 && s.x1 < e.right() - 1 &&
                                                 overlap(s.y1, s.y2, e.top(), e.bottom()) > 1
                                           : s.y1 > e.top() + 1 && s.y1 < e.bottom() - 1 &&
                                                 overlap(s.x1, s.x2, e.left(), e.right()) > 1;
            if (through)
                out << QStringLiteral("rule at %1,%2 through \"%3\"").arg(s.x1).arg(s.y1).arg(t.text);
        }
        for (const auto& p : target.pictures())
            if (p.page == t.page && QRectF(p.x, p.y, p.w, p.h).intersects(e))
                out << QStringLiteral("\"%1\" over the picture").arg(t.text);
        // Starting after i reports each pair once and never sets a text against itself.
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const auto& u = texts[j];
            if (u.page != t.page || u.text.trimmed().isEmpty())
                continue;
            const QRectF f = extentOf(target, u);
            // Neighbouring rows may share some of their line height, so the vertical overlap must
            // exceed 30 % of the lower text: two texts 200 high may share 60 twips. Sideways, any
            // overlap counts once that is passed.
            if (overlap(e.top(), e.bottom(), f.top(), f.bottom()) > 0.3 * std::min(e.height(), f.height()) &&
                overlap(e.left(), e.right(), f.left(), f.right()) > 0)
                out << QStringLiteral("\"%1\" over \"%2\"").arg(t.text, u.text);
        }
    }
    return out;
}

// The texts drawn, joined where a text was wrapped onto further lines: true
// when some run of consecutive texts makes the whole text (blanks aside).
bool shownWhole(const RecordingTarget& target, const QString& text)
{
    // Every text is tried as the start of a run, which grows by one text at a time until it equals
    // the wanted text or stops being its beginning. "A B" followed by "C" makes "A B C".
    const auto& texts = target.texts();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString run;
        for (qsizetype j = i; j < texts.size(); ++j) {
            // Pieces are joined with a blank, so a text broken at a blank is found again, but one
            // broken inside a word is not.
            run = run.isEmpty() ? texts[j].text : run + QLatin1Char(' ') + texts[j].text;
            if (run.simplified() == text.simplified())
                return true;
            if (!text.simplified().startsWith(run.simplified()))
                break;
        }
    }
    return false;
}

} // namespace

// Every slot draws its own bill, so none depends on the order they run in. Slots with a _data
// partner run once for each row it adds.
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
    void longTextsStayInTheirBoxes_data();
    void longTextsStayInTheirBoxes();
    void directionControlsAreNotPrinted();
};

void tst_invoice_layout::firstLineAndHead()
{
    // A QR picture that stands beside the head leaves the head as tall as
    // its texts make it.
    const auto d = draw(invfix::bill({.qrLength = invfix::kQrBesideHead}), invfix::options());
    // "DC001" is the text that marks the first bill line; the lines below it follow in steps of
    // 270.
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
    // "10.000" has six characters of 100 each, so it has to start at L + 6400 to end here.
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
    const auto d = draw(invfix::bill({.lines = 13, .qrLength = invfix::kQrBesideHead}), invfix::options());
    // page() gives the index of the page being drawn, so 0 after the drawing means that no second
    // page was begun.
    QCOMPARE(d->target.page(), 0);
    for (const QString& t : d->texts())
        QVERIFY2(!t.startsWith(QLatin1String("Page #")) && !t.startsWith(QLatin1String("Continue")), qPrintable(t));
    // One frame, from T.
    int frames = 0;
    // Each match adds 1: a box whose top is T and whose left side is L + 135. A second frame or a
    // missing one both fail the count.
    for (const auto& l : d->target.lines())
        frames += l.box && near(l.y1, d->T) && near(l.x1, d->L + 135);
    QCOMPARE(frames, 1);
}

// One line more than fits with the totals: all fourteen lines stay on the first page and the
// totals move to the second.
void tst_invoice_layout::fourteenLinesPutTheTotalsOnPageTwo()
{
    const InvoiceRecord bill = invfix::bill({.lines = 14, .qrLength = invfix::kQrBesideHead});
    const auto d = draw(bill, invfix::options());
    QCOMPARE(d->target.page(), 1);
    const auto* pageNo = d->find(QStringLiteral("Page # 1"));
    QVERIFY(pageNo);
    QCOMPARE(pageNo->page, 0);
    QNEAR(pageNo->y, d->T + 100);
    QNEAR(d->endOf(pageNo), d->target.pictures().first().x - 100); // short of the QR picture
    const auto* cont = d->find(QStringLiteral("Continue to page # 2......."));
    QVERIFY(cont);
    QCOMPARE(cont->page, 0);
    // The fourteenth line is 13 steps below the first, at T + 4200 + 3510 = T + 7710. The notice
    // follows one step and 25 twips further down, at T + 8005.
    const double lastLineY = d->T + 4200 + 13 * 270;
    QNEAR(cont->y, lastLineY + 270 + 25);
    QVERIFY(d->find(QStringLiteral("Page # : 1 Total")));
    // Fourteen lines of 10 each.
    QCOMPARE(d->find(QStringLiteral("140.000"))->page, 0); // the running quantity under the lines
    const auto* head = d->find(QStringLiteral("Page # 2...."));
    QVERIFY(head);
    QCOMPARE(head->page, 1);
    QNEAR(head->y, d->T);
    QCOMPARE(d->find(QStringLiteral("Bill No : 00012"))->page, 1);
    // The spelling with two blanks before "Total" is the row carried over to the top of a new
    // page. With no lines left for page 2 there is nothing to carry, so it must be absent.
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
    const auto d =
        draw(invfix::bill({.lines = 30, .qrLength = invfix::kQrBesideHead}), invfix::options(InvoiceForm(form)));
    // The last line of page 1 ends beyond B - 200.
    const auto* last = d->find(QStringLiteral("DC%1").arg(onPageOne, 3, 10, QLatin1Char('0')));
    const auto* next = d->find(QStringLiteral("DC%1").arg(onPageOne + 1, 3, 10, QLatin1Char('0')));
    QCOMPARE(last->page, 0);
    QCOMPARE(next->page, 1);
    // On a following page the lines start 350 below the top, which leaves room for the carried
    // totals at T.
    QNEAR(next->y, d->T + 350);
    const auto* bottom = d->find(QStringLiteral("Page # : 1 Total"));
    QVERIFY(bottom);
    QNEAR(bottom->y, d->B);
    QCOMPARE(bottom->page, 0);
    // The running totals of page 1, at its bottom and at the top of page 2.
    const QString qty = FormatQty(Decimal::fromInt(10 * onPageOne));
    const QString amt = FormatAmount(Decimal::fromInt(5000 * onPageOne));
    // Both totals add 1 when at the bottom of page 1 and 10 when at the top of page 2, so 2 * 1 +
    // 2 * 10 = 22 says that all four stand in place. A total at any other height adds 0.
    int seen = 0;
    for (const auto& t : d->target.texts())
        if (t.text == qty || t.text == amt)
            seen += t.page == 0 ? (near(t.y, d->B) ? 1 : 0) : (near(t.y, d->T) ? 10 : 0);
    QCOMPARE(seen, 22);
    QVERIFY(d->find(QStringLiteral("Page # : 1  Total")));
    QCOMPARE(d->find(QStringLiteral("Page # : 1  Total"))->page, 1);
    QVERIFY(d->find(head));
    const auto* pageNo = d->find(QStringLiteral("Page # 1"));
    // The selection form prints the page number at the left edge, the other form to the left of
    // the QR picture, so one is checked by its start and the other by its end.
    if (InvoiceForm(form) == InvoiceForm::Selection)
        QNEAR(pageNo->x, d->L + 150 + 100);
    else
        QNEAR(d->endOf(pageNo), d->target.pictures().first().x - 100);
}

void tst_invoice_layout::totalRows_data()
{
    QTest::addColumn<bool>("interState");
    QTest::addColumn<QString>("gstP");
    QTest::addColumn<QString>("royalty");
    QTest::addColumn<QString>("tcsP");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("notShown");
    // Within the state the rate is split in halves, 18 into 9 + 9 and 5 into 2.50 each; between
    // states it stays whole as IGST.
    QTest::newRow("9 + 9 with royalty") << false << "18" << "50" << "0"
                                        << QStringList{"+ SGST9.00 %", "+ CGST9.00 %", "+ Royalty 50/Ton", "+ GST On "}
                                        << QStringList{"+ IGST18.00 %"};
    QTest::newRow("IGST 18") << true << "18" << "50" << "0" << QStringList{"+ IGST18.00 %"}
                             << QStringList{"+ SGST9.00 %", "+ CGST9.00 %"};
    // Without a royalty both its row and the "+ GST On " subtotal are left out.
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
    // The fixture takes plain character pointers, so these arrays must stay alive until the bill
    // has been built from them.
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
    // Label and value are separate texts, so they are paired by position: the label starts at L +
    // 7200, and its value stands at the same height and ends at L + W - 100. A label without such
    // a value adds nothing.
    for (const auto& label : d->target.texts()) {
        if (!near(label.x, d->L + 7100 + 100) || label.text == QLatin1String("Bill Amount") ||
            label.text == QLatin1String("+ GST On "))
            continue;
        for (const auto& value : d->target.texts())
            if (near(value.y, label.y) && near(d->endOf(&value), d->L + d->W - 100))
                sum += Decimal::fromText(value.text);
    }
    // Compared as text with two decimals, so a difference of one paisa between the rounded rows
    // and the total fails.
    QCOMPARE(sum.toString(2), bill.billAmt.toString(2));
    bool amountShown = false;
    // The amount is looked for at the height of its label, since the same figure elsewhere on the
    // page would prove nothing.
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
    // The empty label equals none of the three tested below, so all of them have to be absent.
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
    // All three labels are tried on every row, so the wrong ones must be missing as well. The
    // search goes by the whole text: "Orignal" is not found inside the combined label.
    for (const char* l : {"Orignal", "Duplicate", "[ ] Orignal - [ ] Duplicate"}) {
        const auto* t = d->find(QLatin1String(l));
        QCOMPARE(bool(t), label == QLatin1String(l));
        if (t) {
            QCOMPARE(t->fontSize, 10.0);
            // Beside the QR picture the label ends short of it.
            const auto& pics = d->target.pictures();
            // The label counts as beside the picture when it starts above the picture's lower
            // edge; further down it may run to 100 short of the right edge.
            const bool beside = !pics.isEmpty() && t->y < pics.first().y + pics.first().h;
            QNEAR(d->endOf(t), beside ? pics.first().x - 100 : d->L + d->W - 100);
        }
    }
    // Without an IRN the acknowledgement and the QR picture go too, not only the label.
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
    // The same bill drawn with the option off does have colours, which shows that the zeros above
    // come from the option.
    const auto coloured = draw(invfix::bill(), invfix::options());
    QCOMPARE(coloured->find(QStringLiteral("For, TEST STONE CRUSHER"))->color, quint32(255));
    QCOMPARE(coloured->find(amount(invfix::bill().billAmt))->color, quint32(16711680));
}

void tst_invoice_layout::billWithoutParty()
{
    InvoiceRecord bill = invfix::bill();
    // With no party record the dialog's form prints the first remark as the name, while the
    // selection form prints the bare "M/s. ".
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
    // This form sets the address on two rows, where the other joins it into "NH 48 KAMREJ SURAT".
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
    // The start values lie outside the page on purpose, so the first bar found replaces both. Only
    // boxes whose top is at most 300 above the signatory line count, which keeps the page frame
    // out.
    double left = 1e9, right = 0;
    int bars = 0;
    for (const auto& l : d->target.lines()) {
        if (!l.box || l.y1 < sign->y - 300 || l.y1 > sign->y)
            continue;
        ++bars;
        left = std::min(left, l.x1);
        right = std::max(right, l.x2);
    }
    // Code 39 draws five bars for a character, so "*00012*" with its start and stop marks comes to
    // 35, well over the limit.
    QVERIFY2(bars > 20, qPrintable(QString::number(bars)));
    QNEAR((left + right) / 2, d->L + (d->W - 100) / 2);
    // Code 39 cannot carry a lower-case letter of its own: the text stands in.
    InvoiceRecord odd = invfix::bill({.number = QStringLiteral("ab#1")});
    QVERIFY(draw(odd, invfix::options(InvoiceForm::Selection))->find(QStringLiteral("*ab#1*")));
}

// The place for the terms is kept even when there are none, so the signatory line must stand at
// the same height in both drawings.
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
    // Square, at the top right, each module at least 22 twips (two dots of a
    // 150 dpi scan), the quiet zone of four modules inside the picture.
    QCOMPARE(p.w, p.h);
    // p.size is in pixels and p.w in twips on the paper. The pixel width gives the number of
    // modules, quiet zone included, and the twips are then shared out among them.
    const int modules = int(p.size.width()) / kQrPixelsPerModule;
    QVERIFY2(p.w / modules >= 22, qPrintable(QString::number(p.w / modules)));
    QNEAR(p.x + p.w, d->L + d->W - 50);
    QNEAR(p.y, d->T + 50);
    // The file is read back from disk under the bill's number with the slash turned into a dash.
    const QImage written(dir.filePath(QStringLiteral("AB-00012.bmp")));
    QVERIFY(!written.isNull());
    QCOMPARE(written.size(), p.size.toSize());
    // Walks the diagonal in from the top left corner; every pixel up to the end of the quiet zone
    // has to be white.
    for (int i = 0; i < kQrQuietModules * kQrPixelsPerModule; ++i)
        QCOMPARE(written.pixelColor(i, i), QColor(Qt::white));
    // The party block starts under the picture.
    bool partyRuleUnder = false;
    for (const auto& l : d->target.lines())
        partyRuleUnder = partyRuleUnder || (!l.box && near(l.y1, l.y2) && near(l.x1, d->L + 135) &&
                                            near(l.x2, d->L + d->W) && l.y1 > p.y + p.h);
    QVERIFY(partyRuleUnder);
    // Without the phone line the e-invoice rule stands beside the picture:
    // it stops short of it instead of crossing it.
    InvoiceOptions shortHead = invfix::options();
    // One row less in the head lifts the e-invoice rule to the height of the picture.
    shortHead.company.phoneLine.clear();
    const auto s = draw(invfix::bill(), shortHead);
    const auto* irn = s->find(QStringLiteral("IRN : ") + invfix::bill().irn);
    // Guards the loop: without it a head that drew no rule 50 above the IRN would pass unchecked.
    bool ruleSeen = false;
    for (const auto& l : s->target.lines()) {
        if (!l.box && near(l.y1, irn->y - 50) && near(l.y2, l.y1)) {
            ruleSeen = true;
            QVERIFY(l.x2 < s->target.pictures().first().x);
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
    // Dots are replaced as well as slashes, one dash for each character: "../../" becomes six
    // dashes, so no step to a parent folder is left.
    QTest::newRow("parent folder") << "../../etc/x" << "------etc-x.bmp";
    QTest::newRow("back slash and colon") << "C:\\x" << "C--x.bmp";
    // An empty number still gets a name, a single dash, and not a bare ".bmp".
    QTest::newRow("empty") << "" << "-.bmp";
}

void tst_invoice_layout::qrFileNamesStayInTheFolder()
{
    QFETCH(QString, number);
    QFETCH(QString, file);
    // Only the number is rewritten; the slashes of the folder stay as they are.
    const QString path = qrFileName(QStringLiteral("/data/QRCodeImage"), number);
    QCOMPARE(path, QStringLiteral("/data/QRCodeImage/") + file);
}

void tst_invoice_layout::longTextsStayInTheirBoxes_data()
{
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<bool>("heading");
    QTest::addColumn<bool>("lineInBill");
    QTest::addColumn<bool>("whole"); // at 12 pt the party block has no room for all of them
    QTest::newRow("9 pt") << 9 << true << false << true;
    // The crossing checks run on this row too; only the checks for whole texts are skipped.
    QTest::newRow("12 pt, lines") << 12 << true << true << false;
    QTest::newRow("no heading") << 9 << false << false << true;
}

void tst_invoice_layout::longTextsStayInTheirBoxes()
{
    QFETCH(int, fontSize);
    QFETCH(bool, heading);
    QFETCH(bool, lineInBill);
    QFETCH(bool, whole);
    const InvoiceRecord bill = invfix::longBill();
    InvoiceOptions o = invfix::longOptions();
    o.fontSize = fontSize;
    o.printHeading = heading;
    o.lineInBill = lineInBill;
    // The fonts' own widths, not fixed ones: what a printer draws.
    RecordingTarget target;
    RecordingSink sink(target, QSizeF(11906, 16838));
    report_output::PageJob job(sink);
    QVERIFY(drawTaxInvoice(job, bill, o));
    // Done after the drawing has finished, since measuring changes the font set on the target.
    const QStringList crossed = crossings(target);
    QVERIFY2(crossed.isEmpty(), qPrintable(crossed.join(QLatin1Char('\n'))));
    if (!whole)
        return;
    // Each long text is on the paper whole, on one line or wrapped.
    for (const QString& t : {QStringLiteral("M/s. ") + bill.party->name,
                             bill.party->add1 + QLatin1Char(',') + bill.party->add2, bill.party->add3,
                             QStringLiteral(":  Dadra and Nagar Haveli and Daman and Diu  /  Code : 26"),
                             QStringLiteral(": QSC/24-25/00012"), bill.lines[1].item, bill.lines[2].item,
                             o.company.remark2, bill.terms.last()})
        QVERIFY2(shownWhole(target, t), qPrintable(t + QStringLiteral("\nin: ") + texts(target).join(QLatin1Char('|'))));
    if (heading)
        QVERIFY(shownWhole(target, o.company.businessDetails));
    // Three dots at the end mark a shortened text. The page notices such as "Continue to page #
    // 2......." end the same way, so these rows also need the bill to fit on one page.
    for (const auto& t : target.texts())
        QVERIFY2(!t.text.endsWith(QLatin1String("...")), qPrintable(t.text));
}

void tst_invoice_layout::directionControlsAreNotPrinted()
{
    // A right-to-left override typed into the party master would show the
    // name reversed; the invoice shows it as typed.
    InvoiceRecord bill = invfix::bill();
    // The name mixes an override, its closing mark, an isolate pair and a direction mark; the
    // address below adds the remaining embeddings and marks. They must vanish without leaving a
    // blank, so the expected texts keep single blanks between the words.
    bill.party->name = QStringLiteral("SHREE \u202EBUILDERS\u202C \u2067AND\u2069 SONS\u200F");
    bill.party->add1 = QStringLiteral("\u202D12\u202A MARKET\u202B ROAD\u200E\u061C");
    const auto d = draw(bill, invfix::options());
    QVERIFY(d->find(QStringLiteral("M/s. SHREE BUILDERS AND SONS")));
    QVERIFY(d->find(QStringLiteral("12 MARKET ROAD")));
}

QTEST_MAIN(tst_invoice_layout)
#include "tst_invoice_layout.moc"
