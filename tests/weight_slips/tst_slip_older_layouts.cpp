// The page-format challans and the short slips of the older passes drawn on
// the recording target: the copy-dependent tons of the two formats, the
// receipts' third copy, the sheet's copies side by side without overlap, the
// long delivery address, the company GST number, the roll slip's tons, the
// continuous slips' places, the estimate's pricing, the loader slip and its
// older quarter-page copy.
#include "core/LoginState.h"
#include "core/routines/Numbers.h"
#include "platform/print/RecordingTarget.h"
#include "report_output/print/PageSink.h"
#include "tst_slip_fixture.h"
#include "weight_slips/OlderSlipLayouts.h"
#include "weight_slips/PageFormatLayouts.h"
#include "weight_slips/SlipProfile.h"

#include <QTest>

using namespace slips;

namespace {

// An A4 sheet in twips, 1440 to the inch: 21.0 cm / 2.54 * 1440 is about 11906, and 29.7 cm gives
// 16838. The positions checked below are in the same unit.
const QSizeF kA4(11906, 16838);

// A pass of 30120 - 9000 = 21120 kg covering 21 tons.
SlipRecord pass()
{
    // The weighed 21.120 t and the pass's 21.000 t differ on purpose of the checks: the printed
    // figure tells which of the two a copy took. Quantity, rate and brass stay unset here, and the
    // tests that need them fill them in.
    SlipRecord r;
    r.table = SlipTable::Royal;
    r.id = 5;
    r.number = QStringLiteral("17");
    r.dbc = QStringLiteral("RCHL");
    r.date = r.grossDate = r.tareDate = QDate(2024, 5, 2);
    r.grossTime = QStringLiteral("10:05");
    // One digit for the hour, while the slips are expected to print "09:40"; this covers the
    // padding.
    r.tareTime = QStringLiteral("9:40");
    r.vehicle = QStringLiteral("GJ05XY4321");
    r.materialName = QStringLiteral("20 MM");
    r.hsnCode = QStringLiteral("2517");
    r.mineName = QStringLiteral("HILL MINE");
    r.plantName = QStringLiteral("OWN PLANT");
    r.partyName = QStringLiteral("SHREE BUILDERS");
    r.passNo = QStringLiteral("46");
    r.sspNo = QStringLiteral("00100");
    r.place = QStringLiteral("SITE ONE");
    r.driver = QStringLiteral("RAMESH");
    r.delAddress = QStringLiteral("NEAR BRIDGE");
    r.gross = Decimal(30120);
    r.tare = Decimal(9000);
    r.net = Decimal(21120);
    r.passTons = Decimal(21);
    // The members are given by position, so a change in the order of PartyAddress's fields must be
    // followed here. The party can be absent: the estimate test resets it.
    r.party = PartyAddress{QStringLiteral("SHREE BUILDERS"), QStringLiteral("12 MARKET ROAD"), {}, {},
                           QStringLiteral("SURAT"), QStringLiteral("24BBBBB1111B1Z5"), QStringLiteral("BBBBB1111B"),
                           {}, false, 1};
    return r;
}

// A loader weighing of 12345.6 kg tare.
SlipRecord loaderWeighing()
{
    // Gross, net and document code stay unset, as the loader tests need the tare alone. The
    // fraction shows the rounding: loaderSlip prints 12346, quarterPageLoaderSlip 12345.6.
    SlipRecord r;
    r.table = SlipTable::Loader;
    r.number = QStringLiteral("L7");
    r.date = r.tareDate = QDate(2024, 5, 2);
    r.tareTime = QStringLiteral("8:15");
    r.vehicle = QStringLiteral("GJ05AB1");
    r.partyName = QStringLiteral("RAM TRADERS");
    r.party = PartyAddress{QStringLiteral("RAM TRADERS")};
    r.materialName = QStringLiteral("20 MM");
    r.tare = ValDec(QStringLiteral("12345.6"));
    return r;
}

// The options as a freshly designed dialog would give them: the function passed to readOptions
// answers for each box with its initial value, so no window is opened. The heading and the
// operator's name are put into the shared login state first, because the slips print both. Tests
// change the returned copy afterwards.
SlipOptions options(const SlipProfile& p, const QString& dbc = QStringLiteral("RCHL"))
{
    slipfix::setHeading();
    ls().LoginUserName = QStringLiteral("OPERATOR");
    return readOptions(p, [](const SlipBox& b) { return b.initial; }, dbc);
}

// One print run, done wholly in the constructor: the records go through the layout on one PageJob,
// and the texts and lines stay in target for the checks. The pointers that all() and first() hand
// out point into target's texts, so they are good only while this object lives.
struct Drawn {
    RecordingTarget target;
    bool ok = false;
    int pages = 0;
    QString error;
    Drawn(const SlipLayout& layout, const QList<SlipRecord>& docs, const SlipOptions& o)
    {
        // Set before the first layout runs, so that text is measured alike in each run and the
        // expected positions hold.
        target.setFixedMetrics(100, 240);
        report_output::RecordingSink sink(target, kA4);
        PageJob job(sink);
        ok = true;
        for (const SlipRecord& r : docs) {
            // After a failed layout the && keeps the remaining records from being drawn, so ok
            // tells whether the whole job went through.
            ok = ok && layout(job, r, o);
            // Layouts that put several slips on a page find their place from this index. Without
            // the step the four slips of continuousSlipsStack would not move down the page.
            ++job.slipIndex;
        }
        // Copied out because the job and the sink end with the constructor.
        error = job.error;
        pages = sink.pageCount();
    }
    Drawn(const SlipLayout& layout, const SlipRecord& r, const SlipOptions& o) : Drawn(layout, QList{r}, o) {}
    // The match is exact, with case and spaces: ":  02-05-2024" and ":   02-05-2024" are different
    // texts, and "21.000" does not find " : 21.000  (Ton)". The order is that of drawing, so with
    // several copies the index leads to the copy.
    QList<const RecordingTarget::Text*> all(const QString& text) const
    {
        QList<const RecordingTarget::Text*> found;
        for (const auto& t : target.texts())
            if (t.text == text)
                found << &t;
        return found;
    }
    // Null when the text was not drawn, which is what has() tests.
    const RecordingTarget::Text* first(const QString& text) const
    {
        const auto f = all(text);
        return f.isEmpty() ? nullptr : f.first();
    }
    bool has(const QString& text) const { return first(text) != nullptr; }
    // The texts beginning so, in drawing order.
    QStringList starting(const QString& head) const
    {
        QStringList out;
        for (const auto& t : target.texts())
            if (t.text.startsWith(head))
                out << t.text;
        return out;
    }
};

// Binds the format, so that quarterPageChallan fits the three-argument SlipLayout that Drawn
// calls. The format is captured by value and outlives this call.
SlipLayout quarter(PageFormat f)
{
    return [f](PageJob& j, const SlipRecord& r, const SlipOptions& o) { return quarterPageChallan(j, r, o, f); };
}

// The same binding for receiptsWithChallans, the receipts' page followed by the challan sheet.
SlipLayout sheet(PageFormat f)
{
    return [f](PageJob& j, const SlipRecord& r, const SlipOptions& o) { return receiptsWithChallans(j, r, o, f); };
}

// Why the text is not inside a box of lines drawn round it: a line through
// it, or no line above, below, left or right of it that spans it.
QString notBoxed(const RecordingTarget& target, const RecordingTarget::Text& t)
{
    // An empty result means boxed; otherwise the string says what is wrong and serves as the
    // failure message. The four sides are looked for one by one among the page's lines, so an
    // outer frame or a column rule counts as a side too.
    const QRectF r = t.rect();
    if (!target.linesThrough(r, t.page).isEmpty())
        return QStringLiteral("a line runs through it");
    bool above = false, below = false, left = false, right = false;
    for (const auto& l : target.lines()) {
        if (l.page != t.page)
            continue;
        // A line may be drawn from either end, so its ends are put in order before the spans are
        // compared.
        const double x1 = std::min(l.x1, l.x2), x2 = std::max(l.x1, l.x2);
        const double y1 = std::min(l.y1, l.y2), y2 = std::max(l.y1, l.y2);
        // A horizontal line counts only if it covers the text's full width. For a text from x 100
        // to 300, a line from 50 to 250 is no side, while one from 50 to 300 is.
        if (l.y1 == l.y2 && x1 <= r.left() && x2 >= r.right()) {
            above = above || l.y1 <= r.top();
            below = below || l.y1 >= r.bottom();
        }
        // The same for vertical lines, which must cover the text's full height.
        if (l.x1 == l.x2 && y1 <= r.top() && y2 >= r.bottom()) {
            left = left || l.x1 <= r.left();
            right = right || l.x1 >= r.right();
        }
    }
    if (above && below && left && right)
        return {};
    // Each side shows as 1 when found and 0 when missing.
    return QStringLiteral("open: above %1, below %2, left %3, right %4").arg(above).arg(below).arg(left).arg(right);
}

} // namespace

// Lets QTest carry the profile pointer in a data column and QFETCH read it back. The macro has to
// stand at global scope, hence the qualified name.
Q_DECLARE_METATYPE(const slips::SlipProfile*)

class tst_slip_older_layouts : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order declared, and a slot ending in _data fills the rows
    // for its namesake instead of being a test itself. The login state is shared between them, so
    // what one test sets there can still be seen by the next.
    void quarterPageCopies_data();
    void quarterPageCopies();
    void receiptsThirdCopy_data();
    void receiptsThirdCopy();
    void sheetCopiesSideBySide();
    void longDeliveryAddressWraps();
    void productionWording();
    void rollSlipTons();
    void continuousSlipsStack();
    void estimatePricing_data();
    void estimatePricing();
    void estimateWithoutPartyEndsTheJob();
    void loaderSlipRows();
    void loaderOlderCopy_data();
    void loaderOlderCopy();
    void plainWeightSlips();
    void textsInsideTheirBoxes_data();
    void textsInsideTheirBoxes();
};

void tst_slip_older_layouts::quarterPageCopies_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QStringList>("tons"); // the "Net Weight" values, copy by copy
    // The same pass in two ways: its 21 tons, and the weighed net, 21120 kg / 1000 = 21.120.
    const QString pass = QStringLiteral(" : 21.000  (Ton)"), weighed = QStringLiteral(" : 21.120  (Ton)");
    // A single copy shows the pass tons; of four, the first two show the weighed tons and the last
    // two the pass tons.
    QTest::newRow("Format2, one copy") << 2 << 1 << QStringList{pass};
    QTest::newRow("Format2, four copies") << 2 << 4 << QStringList{weighed, weighed, pass, pass};
    // Format3 prints kilograms, so no text with "(Ton)" is expected, however many copies.
    QTest::newRow("Format3, one copy") << 3 << 1 << QStringList{};
    QTest::newRow("Format3, four copies") << 3 << 4 << QStringList{};
}

void tst_slip_older_layouts::quarterPageCopies()
{
    QFETCH(int, format);
    QFETCH(int, copies);
    QFETCH(QStringList, tons);
    const PageFormat f = format == 2 ? PageFormat::Format2 : PageFormat::Format3;
    SlipOptions o = options(format == 2 ? frmWtPrintFormat2Profile() : frmWtPrintFormat3Profile());
    // Overrides the copies that came from the profile's boxes; the number of pages must follow it,
    // one page a copy.
    o.copies = copies;
    const Drawn d(quarter(f), pass(), o);
    QVERIFY(d.ok);
    QCOMPARE(d.pages, copies);
    QCOMPARE(d.all(QStringLiteral("SALES DELIVERY CHALLAN")).size(), copies);
    // The filter keeps the drawing order, so the list is compared copy by copy and a swap of two
    // copies' tons would fail.
    QCOMPARE(d.starting(QStringLiteral(" : ")).filter(QStringLiteral("(Ton)")), tons);
    if (format == 2) {
        // The foot prints the company's GST number.
        QCOMPARE(d.all(QStringLiteral("GST No : 24AAAAA0000A1Z5")).size(), copies);
        QVERIFY(d.has(QStringLiteral(": 2517")));
        QVERIFY(!d.has(QStringLiteral("Gross Wt")));
    } else {
        // Weights in kilograms with the weighings' dates and times, and the
        // GST line in the heading.
        QVERIFY(d.has(QStringLiteral("30120")));
        QVERIFY(d.has(QStringLiteral(":  02-05-2024 10:05")));
        QVERIFY(d.has(QStringLiteral(":  02-05-2024 09:40")));
        // The spelling is the one the slip prints; the check is on the exact text.
        QCOMPARE(d.all(QStringLiteral("Tate Wt")).size(), copies);
        QCOMPARE(d.all(QStringLiteral("GST No : 24AAAAA0000A1Z5")).size(), copies);
        // The signatures stand at the foot of the box: B - 300.
        const double B = o.top() + o.height() + 1900;
        QCOMPARE(qRound(d.first(QStringLiteral("Operator Sign"))->y), qRound(B - 300));
    }
}

void tst_slip_older_layouts::receiptsThirdCopy_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("weights"); // gross, tare, net of the third receipt
    // The third receipt's net is the pass's 21 tons, 21000 kg, and one weight is worked back to
    // suit it. Format2 keeps the gross: 30120 - 21000 = 9120 tare. Format3 keeps the tare: 9000 +
    // 21000 = 30000 gross.
    QTest::newRow("Format2: gross as weighed") << 2 << QStringList{"30120", "9120", "21000"};
    QTest::newRow("Format3: tare as weighed") << 3 << QStringList{"30000", "9000", "21000"};
}

void tst_slip_older_layouts::receiptsThirdCopy()
{
    QFETCH(int, format);
    QFETCH(QStringList, weights);
    // Both rows use Format2's options; the format under test comes in through sheet() alone.
    SlipOptions o = options(frmWtPrintFormat2Profile());
    o.weighSlip = true;
    o.copies = 1;
    const Drawn d(sheet(format == 2 ? PageFormat::Format2 : PageFormat::Format3), pass(), o);
    QVERIFY(d.ok);
    QCOMPARE(d.pages, 2); // the receipts, then the challan sheet
    QCOMPARE(d.all(QStringLiteral("WEIGHBRIDGE RECIEPT")).size(), 3);
    QStringList figures;
    // Picks the kilogram weights off the receipts' page: the larger font, four characters or more,
    // a digit first and no decimal point. That drops the tons such as "21.120" and short numbers
    // such as "17". The length is tested before at(0), so an empty text is not indexed.
    for (const auto& t : d.target.texts())
        if (t.page == 0 && t.fontSize == o.fontSize + 3 && t.text.size() >= 4 && t.text.at(0).isDigit() &&
            !t.text.contains(QLatin1Char('.')))
            figures << t.text;
    // Three receipts with gross, tare and net each, in drawing order: figures 0 to 2 belong to the
    // first receipt and 6 to 8 to the third.
    QCOMPARE(figures.size(), 9);
    QCOMPARE(figures.mid(0, 3), (QStringList{"30120", "9000", "21120"}));
    QCOMPARE(figures.mid(6, 3), weights);
    // The challan's " : 21.000  (Ton)" is another text under the exact match, so these counts
    // cover the receipts alone.
    QCOMPARE(d.all(QStringLiteral("21.000")).size(), 1); // copy 3's tons: the pass tons
    QCOMPARE(d.all(QStringLiteral("21.120")).size(), 2);
    QCOMPARE(d.all(QStringLiteral("Operator Sign :")).size(), 1);
    QCOMPARE(d.all(QStringLiteral("Receiver Sign :")).size(), 2);
    QVERIFY(d.first(QStringLiteral("SALES DELIVERY CHALLAN"))->page == 1);
    // No challan copies: the receipts' page alone, no blank sheet after it.
    o.copies = 0;
    const Drawn alone(sheet(format == 2 ? PageFormat::Format2 : PageFormat::Format3), pass(), o);
    QVERIFY(alone.ok);
    QCOMPARE(alone.pages, 1);
    QCOMPARE(alone.all(QStringLiteral("WEIGHBRIDGE RECIEPT")).size(), 3);
    QVERIFY(alone.all(QStringLiteral("SALES DELIVERY CHALLAN")).isEmpty());
}

void tst_slip_older_layouts::sheetCopiesSideBySide()
{
    SlipOptions o = options(frmWtPrintFormat2Profile());
    o.copies = 6;
    // The sheet holds four copies at most, so 6 becomes 4, while 0 stays 0 and means no challans.
    // The limit is applied to the options before the layout gets them.
    QCOMPARE(sheetCopies(6), 4);
    QCOMPARE(sheetCopies(0), 0);
    o.copies = sheetCopies(o.copies);
    const Drawn d(sheet(PageFormat::Format2), pass(), o);
    QVERIFY(d.ok);
    const auto titles = d.all(QStringLiteral("SALES DELIVERY CHALLAN"));
    QCOMPARE(titles.size(), 4);
    // A challan of the default 15 by 25 cm fills the page: with the width
    // and height kept, each copy goes on a page of its own.
    QCOMPARE(d.pages, 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(titles.at(i)->page, i);
    // Copy tons: the last two copies show the pass tons.
    QCOMPARE(d.starting(QStringLiteral(" : ")).filter(QStringLiteral("(Ton)")),
             (QStringList{" : 21.120  (Ton)", " : 21.120  (Ton)", " : 21.000  (Ton)", " : 21.000  (Ton)"}));
    // Small challans share the page two by two.
    o.widthCm = 8;
    o.heightCm = 5;
    const Drawn small(sheet(PageFormat::Format2), pass(), o);
    const auto four = small.all(QStringLiteral("SALES DELIVERY CHALLAN"));
    QCOMPARE(small.pages, 1);
    // Copies run left to right and then down: the second stands beside the first, at least 5700 to
    // the right, and the third below it, at least 8200 lower. The 1 taken off allows for rounding.
    QVERIFY(four.at(1)->x - four.at(0)->x >= 5700 - 1);
    QVERIFY(four.at(2)->y - four.at(0)->y >= 8200 - 1);
    // The foot names the company's GST number.
    QCOMPARE(small.all(QStringLiteral("GST No : 24AAAAA0000A1Z5")).size(), 4);
}

void tst_slip_older_layouts::longDeliveryAddressWraps()
{
    SlipOptions o = options(frmWtPrintFormat2Profile());
    SlipRecord r = pass();
    // 71 characters, which exceeds the 50 that go on the first line. The cut is by count: 50
    // characters end with the space after "RAILWAY", and the second line begins at "CROSSING".
    r.delAddress = QStringLiteral("PLOT 12, GIDC INDUSTRIAL ESTATE, NEAR THE RAILWAY CROSSING, KAMREJ ROAD");
    const Drawn d(sheet(PageFormat::Format2), r, o);
    const auto* head = d.first(QStringLiteral(":  ") + r.delAddress.left(50));
    const auto* rest = d.first(QStringLiteral(":  ") + r.delAddress.mid(50));
    QVERIFY(head && rest);
    QCOMPARE(qRound(rest->y - head->y), 200);
    // The next row makes room for the second line: 450 below the first line of the address, so 250
    // below the second.
    QCOMPARE(qRound(d.first(QStringLiteral("Site"))->y - head->y), 450);
}

void tst_slip_older_layouts::productionWording()
{
    SlipRecord r = pass();
    // The code is set on the record and passed to the options as well, so the two agree on
    // production as they would for a real document.
    r.dbc = QStringLiteral("PROD");
    const SlipOptions o = options(frmWtPrintFormat2Profile(), QStringLiteral("PROD"));
    const Drawn quarter2(quarter(PageFormat::Format2), r, o);
    QVERIFY(quarter2.has(QStringLiteral("Pass No")));
    QVERIFY(!quarter2.has(QStringLiteral("D.C. No")));
    QVERIFY(quarter2.has(QStringLiteral("PURCHASE DELIVERY CHALLAN")));
    QVERIFY(quarter2.has(QStringLiteral("Purchaser")));
    QVERIFY(quarter2.has(QStringLiteral(":  HILL MINE")));
    const Drawn quarter3(quarter(PageFormat::Format3), r, o);
    QVERIFY(quarter3.has(QStringLiteral("WEIGHT BRIDGE SLIP")));
    QVERIFY(quarter3.has(QStringLiteral("Pass No")));
    // The continuous and roll slips take the options of their own profiles, with the same document
    // code.
    const Drawn continuous(continuousSlip, r, options(frmWtPrintCountiProfile(), QStringLiteral("PROD")));
    QVERIFY(continuous.has(QStringLiteral("Mines Name")));
    QVERIFY(continuous.has(QStringLiteral("Pass No")));
    const Drawn roll(rollSlip, r, options(frmWtPrintTharmelProfile(), QStringLiteral("PROD")));
    QVERIFY(roll.has(QStringLiteral("Purchaser")));
    QVERIFY(!roll.has(QStringLiteral("D.C. No")));
}

void tst_slip_older_layouts::rollSlipTons()
{
    SlipRecord r = pass();
    // Kilograms that print as tons with three decimals, 25500 as "25.500", while the brass prints
    // with two, 12.5 as "12.50". The four figures differ, so finding one cannot hide the absence
    // of another.
    r.gross = Decimal(25500);
    r.tare = Decimal(8200);
    r.net = Decimal(17300);
    r.brass = ValDec(QStringLiteral("12.5"));
    const SlipOptions o = options(frmWtPrintTharmelProfile());
    const Drawn d(rollSlip, r, o);
    QVERIFY(d.ok);
    QCOMPARE(d.pages, 1);
    for (const char* tons : {"25.500", "8.200", "17.300", "12.50"})
        QVERIFY2(d.has(QLatin1String(tons)), tons);
    // The net stands out, two points larger than the gross.
    QCOMPARE(d.first(QStringLiteral("17.300"))->fontSize, o.fontSize + 3);
    QCOMPARE(d.first(QStringLiteral("25.500"))->fontSize, o.fontSize + 1);
    // Gross on the material's line, the operator 2450 below the top.
    QCOMPARE(d.first(QStringLiteral("25.500"))->y, d.first(QStringLiteral("Item"))->y);
    QCOMPARE(qRound(d.first(QStringLiteral("Operator Sign : OPERATOR"))->y - o.top()), 2450);
}

void tst_slip_older_layouts::continuousSlipsStack()
{
    SlipRecord tons = pass();
    // One record in tons among three in kilograms, in the same job: 25.5 must come out as 25500,
    // while its neighbours are not multiplied.
    tons.dbc = QStringLiteral("ROYL");
    tons.gross = ValDec(QStringLiteral("25.5"));
    tons.tare = ValDec(QStringLiteral("8.2"));
    tons.net = ValDec(QStringLiteral("17.3"));
    const SlipOptions o = options(frmWtPrintCountiProfile(), QStringLiteral("ROYL"));
    const Drawn d(continuousSlip, QList{pass(), tons, pass(), pass()}, o);
    QVERIFY(d.ok);
    QCOMPARE(d.pages, 1);
    const auto slips = d.all(QStringLiteral("TEST STONE CRUSHER"));
    QCOMPARE(slips.size(), 4);
    // 3550 twips a slip with the phone line, 250 between slips.
    QCOMPARE(qRound(slips.at(1)->y - slips.at(0)->y), 3800);
    // Measured from the top margin: the fourth slip begins 3 * 3800 = 11400 below it, which also
    // fixes the first slip's name at the margin itself.
    QCOMPARE(qRound(slips.at(3)->y - o.top()), 3 * 3800);
    // A row that holds tons prints kilograms.
    for (const char* kg : {"25500", "8200", "17300"})
        QVERIFY2(d.has(QLatin1String(kg)), kg);
    QVERIFY(d.has(QStringLiteral("Plant Name")));
    QVERIFY(d.has(QStringLiteral("D.C. No")));
}

void tst_slip_older_layouts::estimatePricing_data()
{
    QTest::addColumn<QString>("rate");    // empty: no rate row
    QTest::addColumn<QString>("ratePer");
    QTest::addColumn<QString>("amount");  // empty: none printed
    QTest::addColumn<bool>("totalTon");
    // 12.5 * 450 = 5625.00. Priced per "B" the figure is the same, since quantity and royalty tons
    // are both 12.5 here, but the "Total Ton" row is left out.
    QTest::newRow("12.5 t at 450") << "450" << "T" << "5625.00" << true;
    QTest::newRow("per brass") << "450" << "B" << "5625.00" << false;
    QTest::newRow("no rate row") << "" << "T" << "" << true;
}

void tst_slip_older_layouts::estimatePricing()
{
    QFETCH(QString, rate);
    QFETCH(QString, ratePer);
    QFETCH(QString, amount);
    QFETCH(bool, totalTon);
    SlipRecord r = pass();
    r.dbc = QStringLiteral("ROYL");
    r.qty = ValDec(QStringLiteral("12.5"));
    r.royaltyTons = ValDec(QStringLiteral("12.5"));
    r.ratePer = ratePer;
    // With an empty cell the rate stays unset on the record, which is the case tested, and not a
    // rate of zero read from an empty text.
    if (!rate.isEmpty())
        r.rate = ValDec(rate);
    SlipOptions o = options(frmWtPrintChProfile(), QStringLiteral("ROYL"));
    // Pins the values the estimate's profile starts with, as the positions checked below depend on
    // them.
    QCOMPARE(o.fontSize, 8.0);
    QCOMPARE(o.widthCm, 16.5);
    const Drawn d(estimateSlip, r, o);
    QVERIFY(d.ok);
    QVERIFY(d.has(QStringLiteral("ESTIMATE SLIP")));
    // The quantity and the royalty tons are equal, so "12.500" is counted over the whole slip: the
    // "Total Ton" row adds the third one.
    QCOMPARE(d.all(QStringLiteral("12.500")).size(), totalTon ? 3 : 2);
    QCOMPARE(d.has(QStringLiteral("Total Ton")), totalTon);
    QVERIFY(d.has(QStringLiteral("Total")));
    QCOMPARE(d.all(QStringLiteral("5625.00")).size(), amount.isEmpty() ? 0 : 2);
    QCOMPARE(d.has(QStringLiteral("450.00")), !amount.isEmpty());
    QVERIFY(d.has(QStringLiteral("M/s. SHREE BUILDERS")));
    // Everything stays on the page: the box and the driver's name.
    for (const auto& l : d.target.lines())
        QVERIFY(l.y1 <= kA4.height() && l.y2 <= kA4.height());
    const auto* driver = d.first(QStringLiteral(": RAMESH"));
    QVERIFY(driver && driver->x < o.left() + o.width());
    // Two copies on one page, the second 1250 below the first's signature.
    o.copies = 2;
    // The height is cut down so that both copies fit on one page; the distance between them can be
    // measured only there.
    o.heightCm = 5;
    const Drawn two(estimateSlip, r, o);
    const auto signs = two.all(QStringLiteral("Receiver's Sign"));
    const auto names = two.all(QStringLiteral("TEST STONE CRUSHER"));
    QCOMPARE(two.pages, 1);
    QCOMPARE(signs.size(), 2);
    QCOMPARE(names.size(), 4); // the weight part and the estimate of each copy
    // Each copy prints the company twice, so names 0 and 1 belong to the first copy and name 2
    // opens the second.
    QCOMPARE(qRound(names.at(2)->y - signs.at(0)->y), 1250);
}

void tst_slip_older_layouts::estimateWithoutPartyEndsTheJob()
{
    SlipRecord r = pass();
    // The estimate needs the party's account. Without it the layout returns false and leaves the
    // reason in the job's error, which Drawn passes on.
    r.party.reset();
    const Drawn d(estimateSlip, r, options(frmWtPrintChProfile(), QStringLiteral("ROYL")));
    QVERIFY(!d.ok);
    QVERIFY(d.error.contains(QStringLiteral("has no account")));
}

void tst_slip_older_layouts::loaderSlipRows()
{
    const SlipRecord r = loaderWeighing();
    SlipOptions o = options(frmWtPrintFormat4Profile());
    // Clearing the phone line moves the first rule up, to the place checked at the end.
    o.heading.phoneLine.clear();
    const Drawn d(loaderSlip, r, o);
    QVERIFY(d.ok);
    // One list a row, its first text being the one that fixes the row's height on the page. The
    // spaces matter: the date row has three after the colon and the tare row two, which keeps the
    // two equal dates apart, as "Date" and "DATE" are by case.
    const QStringList rows[] = {{"Slip No ", ":  L7", "Vechale No", ":   GJ05AB1"},
                                {"Date", ":   02-05-2024"},
                                {"Party Name", ":  RAM TRADERS", "Loader", ":   "},
                                {"Item Name", ":   20 MM"},
                                {"TARE WT.", "12346", "Kg.", "DATE", ":  02-05-2024", "TIME", ":  08:15"}};
    // Starts below zero so that a first row at 0 would still count as lower.
    double y = -1;
    for (const QStringList& row : rows) {
        const double rowY = d.first(row.first())->y;
        QVERIFY(rowY > y);
        for (const QString& t : row) {
            QVERIFY2(d.has(t), qPrintable(t));
            QCOMPARE(d.first(t)->y, rowY);
        }
        y = rowY;
    }
    // Without the phone line the first rule lies 700 below the top.
    bool rule = false;
    for (const auto& l : d.target.lines())
        rule = rule || (qRound(l.y1) == qRound(o.top() + 700) && l.y1 == l.y2);
    QVERIFY(rule);
    QCOMPARE(frmWtPrintFormat4Profile().caption, QStringLiteral("Loader Slip Printing"));
}

void tst_slip_older_layouts::loaderOlderCopy_data()
{
    QTest::addColumn<bool>("heading");
    QTest::addColumn<bool>("details");
    QTest::addColumn<QString>("dbc");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("boxFoot"); // the box's bottom below the top margin and the height
    // The heading takes 1400 of the box's height: its foot is at 1900 with the heading and at 500
    // without. The heading also decides the title; without it the document code chooses between
    // sales and purchase.
    QTest::newRow("heading") << true << false << "LDR" << "LOADER SLIP" << 1900;
    QTest::newRow("no heading") << false << false << "LDR" << "SALES DELIVERY CHALLAN" << 500;
    QTest::newRow("no heading, PROD, details") << false << true << "PROD" << "PURCHASE DELIVERY CHALLAN" << 500;
}

void tst_slip_older_layouts::loaderOlderCopy()
{
    QFETCH(bool, heading);
    QFETCH(bool, details);
    QFETCH(QString, dbc);
    QFETCH(QString, title);
    QFETCH(int, boxFoot);
    const SlipRecord r = loaderWeighing();
    // The record has no document code of its own, so the title must come from the code in the
    // options.
    SlipOptions o = options(frmWtPrintFormat4Profile(), dbc);
    o.printHeading = heading;
    o.weightDetails = details;
    o.copies = 2;
    const Drawn d(quarterPageLoaderSlip, r, o);
    QVERIFY(d.ok);
    QCOMPARE(d.pages, 2); // a page a copy
    QCOMPARE(d.all(title).size(), 2);
    QCOMPARE(d.has(QStringLiteral("LOADER SLIP")), heading);
    // The company heads the slip when asked for, and signs it always.
    QCOMPARE(d.all(QStringLiteral("TEST STONE CRUSHER")).size(), heading ? 4 : 2);
    // The number box keeps its caption only; the driver and D.C. lines and
    // the net weight have no value.
    QVERIFY(d.has(QStringLiteral("Slip No ")));
    QVERIFY(!d.has(QStringLiteral("L7")));
    const QStringList rows[] = {{"Date", ":  02-05-2024"},
                                {"Party Name", ":  RAM TRADERS"},
                                {"Material", ":   20 MM"},
                                {"Driver Name"},
                                {"Vehical No", ":   GJ05AB1"},
                                {"D.C. No"},
                                {"Tate Wt", "12345.6", ":  02-05-2024 08:15"},
                                {"Net Wt"},
                                {"OPERATOR"}};
    double y = -1;
    // The rows must follow one another downwards by their first text; the other texts are checked
    // for presence only, not for lying on the same line.
    for (const QStringList& row : rows) {
        QVERIFY2(d.has(row.first()), qPrintable(row.first()));
        const double rowY = d.first(row.first())->y;
        QVERIFY2(rowY > y, qPrintable(row.first()));
        for (const QString& t : row)
            QVERIFY2(d.has(t), qPrintable(t));
        y = rowY;
    }
    // The time as a text of its own comes with the weight details; the tare row's date and time
    // are one text and are there either way.
    QCOMPARE(d.has(QStringLiteral(":  08:15")), details);
    QCOMPARE(d.all(QStringLiteral("Kg.")).size(), 4); // tare and net, on both copies
    // The signatures at the foot of the box, 300 above its bottom.
    const double B = o.top() + o.height() + boxFoot;
    QCOMPARE(qRound(d.first(QStringLiteral("Receiver's Sign :"))->y), qRound(B - 300));
    bool bottom = false;
    for (const auto& l : d.target.lines())
        bottom = bottom || (qRound(l.y1) == qRound(B) && qRound(l.y2) == qRound(B) && l.x1 != l.x2);
    QVERIFY(bottom);
}

void tst_slip_older_layouts::plainWeightSlips()
{
    // Set in the shared login state and different from the heading's company, to tell which name a
    // slip takes. The options() calls below run setHeading() again, and the checks count on this
    // name outlasting that.
    ls().SlipCompanyName = QStringLiteral("WEIGHBRIDGE OF THE PLANT");
    SlipRecord r = pass();
    // Differs from the number 17, so the checks show which of the two a slip prints: the number on
    // frmWtPrintCounti's, this one on frmWtPrintFormat2's.
    r.chlno = QStringLiteral("C-9");
    r.gross = ValDec(QStringLiteral("12345.6"));
    // The multi-copy slip: the members' heading, number and copies.
    const Drawn counti(multiCopySlip("frmWtPrintCounti"), r, options(frmWtPrintCountiProfile()));
    QCOMPARE(counti.all(QStringLiteral("TEST STONE CRUSHER")).size(), 2);
    QVERIFY(counti.has(QStringLiteral(":  17")));
    QVERIFY(counti.has(QStringLiteral("12346")));
    // The two spellings of this line, here and on the receipt below, belong to different slips;
    // each is checked as printed.
    QVERIFY(counti.has(QStringLiteral("Government Approived")));
    const Drawn format2(multiCopySlip("frmWtPrintFormat2"), r, options(frmWtPrintFormat2Profile()));
    QCOMPARE(format2.all(QStringLiteral("WEIGHBRIDGE OF THE PLANT")).size(), 3);
    QVERIFY(format2.has(QStringLiteral(":  C-9")));
    const Drawn receipt(multiCopySlip("frmWtPrint"), r, options(frmWtPrintProfile()));
    QVERIFY(receipt.has(QStringLiteral("Government Approved")));
    QVERIFY(!receipt.has(QStringLiteral("TIME")));
    // Three copies stacked, none over another.
    const auto copies = format2.all(QStringLiteral("WEIGHBRIDGE OF THE PLANT"));
    // A copy on a later page passes too, since heights on different pages cannot be compared.
    QVERIFY(copies.at(1)->page > copies.at(0)->page || copies.at(1)->y - copies.at(0)->y >= 5300);

    // The slip with plant and place: a cash party's name and its place.
    r.party->acType = 10;
    r.rmk1 = QStringLiteral("WALK IN");
    // Four decimals, to show rounding to three: 12.3456 prints as "12.346".
    r.passTons = ValDec(QStringLiteral("12.3456"));
    const Drawn plant(plantAndPlaceSlip("frmWtPrintTharmel"), r, options(frmWtPrintTharmelProfile()));
    QCOMPARE(plant.all(QStringLiteral(":  WALK IN    (Place : SITE ONE)")).size(), 3);
    QCOMPARE(plant.all(QStringLiteral("12.346")).size(), 3);
    QVERIFY(plant.has(QStringLiteral("D.C. No")));
    QVERIFY(plant.has(QStringLiteral(":  17")));
    QVERIFY(plant.has(QStringLiteral("Plant Name")));
}

void tst_slip_older_layouts::textsInsideTheirBoxes_data()
{
    QTest::addColumn<const SlipProfile*>("profile");
    QTest::addColumn<QString>("dbc");
    QTest::addColumn<QStringList>("texts");
    const QStringList receipt{QStringLiteral("WEIGHBRIDGE RECIEPT")};
    // The rows hold the address of the profile, so the profile functions must return a reference
    // to an object that lives through the test.
    QTest::newRow("receipt and challan") << &frmWtPrintProfile() << "RCHL"
                                         << (receipt + QStringList{QStringLiteral("DELIVERY CHALLAN")});
    QTest::newRow("laser sheet") << &frmWtPrintFormat2Profile() << "RCHL" << receipt;
    QTest::newRow("thermal sheet") << &frmWtPrintFormat3Profile() << "RCHL" << receipt;
    QTest::newRow("estimate") << &frmWtPrintChProfile() << "ROYL"
                              << QStringList{QStringLiteral("Amount"), QStringLiteral("Rs.   Ps."),
                                             QStringLiteral("5625.00")};
}

// The titles sit inside the boxes drawn for them, and the estimate's amount
// heading and figures inside the frame's last column, every copy of them.
void tst_slip_older_layouts::textsInsideTheirBoxes()
{
    QFETCH(const SlipProfile*, profile);
    QFETCH(QString, dbc);
    QFETCH(QStringList, texts);
    // One record serves every row: the quantity, rate and unit are there for the estimate, where
    // 12.5 * 450 gives the "5625.00" looked for.
    SlipRecord r = pass();
    r.dbc = dbc;
    r.qty = r.royaltyTons = ValDec(QStringLiteral("12.5"));
    r.ratePer = QStringLiteral("T");
    r.rate = ValDec(QStringLiteral("450"));
    SlipOptions o = options(*profile, dbc);
    // Turned on so that the receipts are drawn, whose titles three of the rows look for.
    o.weighSlip = true;
    o.halfPageFormat = true;
    // Draws through the layout held in the profile instead of naming a layout function as the
    // other tests do, so this also covers the link between the two.
    const Drawn d(profile->layout, r, o);
    QVERIFY2(d.ok, qPrintable(d.error));
    for (const QString& text : texts) {
        const auto found = d.all(text);
        // Without this check a text that was not drawn would pass, as the loop below would have
        // nothing to look at.
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        for (const auto* t : found) {
            const QString why = notBoxed(d.target, *t);
            QVERIFY2(why.isEmpty(), qPrintable(text + QStringLiteral(": ") + why));
        }
    }
}

// Supplies main() and runs the slots. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(tst_slip_older_layouts)
#include "tst_slip_older_layouts.moc"
