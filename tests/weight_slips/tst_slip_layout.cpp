// The weighbridge receipt and delivery challan drawn on the recording target:
// the default slip at its positions, and the variations a weighing or the
// dialog's options bring (inward wording, plants, no tons, no place, four
// receipts, receipts or challans alone, the shorter challan).
#include "core/LoginState.h"
#include "core/routines/Numbers.h"
#include "platform/print/RecordingTarget.h"
#include "report_output/print/PageSink.h"
#include "tst_slip_fixture.h"
#include "weight_slips/ReceiptLayout.h"
#include "weight_slips/SlipProfile.h"

#include <QTest>
#include <functional>

using namespace slips;

namespace {

// A4 in twips, 1440 to the inch: 210 mm is 11906 and 297 mm is 16838.
const QSizeF kA4(11906, 16838);

// Positions are drawn in single precision.
bool near(double a, double b)
{
    // Half a twip is far more than single precision loses at these sizes, and far less than the
    // step between two lines of the slip.
    return qAbs(a - b) < 0.5;
}

// The same weighing as insertWeighing writes, built in memory so that the layout can be tested
// without a database.
SlipRecord weighing()
{
    SlipRecord r;
    r.id = 1;
    r.number = QStringLiteral("000001");
    r.dbc = QStringLiteral("RCHL");
    r.date = r.grossDate = r.tareDate = QDate(2024, 5, 2);
    r.vehicle = QStringLiteral("GJ05XY4321");
    r.plantName = QStringLiteral("OWN PLANT");
    r.mineName = QStringLiteral("HILL MINE");
    r.materialName = QStringLiteral("20 MM");
    r.partyName = QStringLiteral("SHREE BUILDERS");
    r.passNo = QStringLiteral("46");
    r.sspNo = QStringLiteral("00100");
    r.place = QStringLiteral("SITE ONE");
    r.driver = QStringLiteral("RAMESH");
    r.delAddress = QStringLiteral("NEAR BRIDGE");
    r.gross = Decimal(30120);
    r.tare = Decimal(9000);
    r.net = Decimal(21120);
    // Held apart from net: a variation below clears the tons and leaves the kilograms.
    r.netTons = ValDec(QStringLiteral("21.12"));
    r.grossTime = QStringLiteral("10:05");
    // One digit for the hour on purpose: the receipt is expected to show 09:40.
    r.tareTime = QStringLiteral("9:40");
    // The two empty address lines must take no room on the challan: SURAT is expected 250 below 12
    // MARKET ROAD, the ordinary line step.
    r.party = PartyAddress{QStringLiteral("SHREE BUILDERS"), QStringLiteral("12 MARKET ROAD"), {}, {},
                           QStringLiteral("SURAT"), QStringLiteral("24BBBBB1111B1Z5"), QStringLiteral("BBBBB1111B"),
                           QStringLiteral("0261 22"), false};
    return r;
}

// The options of the weighbridge slip dialog as it opens.
SlipOptions defaults(const QString& dbc = QStringLiteral("RCHL"))
{
    // Each box answers with its initial value, as if nobody had touched the dialog.
    return readOptions(frmWtPrintProfile(), [](const SlipBox& b) { return b.initial; }, dbc);
}

// Draws the slip in its constructor and keeps the result, so a test makes one and then asks what
// is where. The sink and the job end with the constructor; what the checks need from them is
// copied into the fields.
struct Drawn {
    RecordingTarget target;
    bool ok = false, drawn = false;
    int pages = 0;
    Drawn(const SlipRecord& r, const SlipOptions& o)
    {
        target.setFixedMetrics(100, 240);
        report_output::RecordingSink sink(target, kA4);
        PageJob job(sink);
        ok = receiptAndChallan(job, r, o);
        drawn = job.drawn;
        pages = sink.pageCount();
    }
    // The n-th text equal to the given one on the page.
    const RecordingTarget::Text* find(const QString& text, int page = 0, int nth = 0) const
    {
        // The count goes down at matches alone, because && reaches nth-- after text and page have
        // agreed. With nth 1 the first match lowers it to 0 and the second is returned.
        for (const auto& t : target.texts())
            if (t.text == text && t.page == page && nth-- == 0)
                return &t;
        // Fewer matches than asked for. The pointer returned above must not outlive this Drawn.
        return nullptr;
    }
    // A negative page counts over the whole slip. Texts are compared whole, so "SURAT" does not
    // count the heading's "SUBJECT TO SURAT JURISDICTION".
    int count(const QString& text, int page = -1) const
    {
        int n = 0;
        for (const auto& t : target.texts())
            n += t.text == text && (page < 0 || t.page == page);
        return n;
    }
};

} // namespace

class tst_slip_layout : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this before each data row, so every slip is drawn with the same heading.
    void init() { slipfix::setHeading(); }
    void defaultSlip_data();
    void defaultSlip();
    void variations_data();
    void variations();
};

// Where a text is expected: its x as handed over (left text starts 100 right
// of it, right text ends at it, centred text is centred in W, a title is
// centred on its box's middle dx), and its y,
// both from the slip's left and top margins.
void tst_slip_layout::defaultSlip_data()
{
    // The columns must stand in the order in which the row lambda streams its values, with the
    // names and types that defaultSlip() fetches.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QChar>("align"); // l, r, c, m (the middle of a box)
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("size");
    // Page, text and nth together make the row's tag, so a text that is repeated on a page still
    // gets a tag of its own. The align letter is wrapped in QChar to match its column.
    auto row = [](const char* text, int page, int nth, char align, double dx, double dy, bool bold, double size) {
        QTest::addRow("p%d %s #%d", page, text, nth) << QString::fromUtf8(text) << page << nth << QChar(align) << dx
                                                     << dy << bold << size;
    };
    // Receipt copy 1 with the whole heading.
    row("SUBJECT TO SURAT JURISDICTION", 0, 0, 'c', 0, -50, true, 10);
    row("TEST STONE CRUSHER", 0, 0, 'c', 0, 230, true, 16);
    row("NH 48 KAMREJ", 0, 0, 'c', 0, 630, false, 9);
    row("GST No : 24AAAAA0000A1Z5", 0, 0, 'c', 0, 860, true, 9);
    row("Phone No.: 9800000000", 0, 0, 'c', 0, 1090, false, 9);
    // Centred on a fixed 5100 and not in the slip's width as the heading lines are, hence 'm' and
    // not 'c'.
    row("WEIGHBRIDGE RECIEPT", 0, 0, 'm', 5100, 1440, true, 9);
    row("Slip No ", 0, 0, 'l', 100, 1940, false, 9);
    row(":  000001", 0, 0, 'l', 1600, 1940, true, 9);
    row("Vechical No", 0, 0, 'l', 6500, 1940, false, 9);
    row(":   GJ05XY4321", 0, 0, 'l', 7500, 1940, true, 9);
    row("Plant Name", 0, 0, 'l', 100, 2240, false, 9);
    row(":   OWN PLANT", 0, 0, 'l', 1600, 2240, true, 9);
    row("Material Name", 0, 0, 'l', 100, 2540, false, 9);
    row("D.C. No", 0, 0, 'l', 6500, 2540, false, 9);
    row(":   46", 0, 0, 'l', 7500, 2540, true, 9);
    row(":   SHREE BUILDERS (SITE ONE)", 0, 0, 'l', 1600, 2840, true, 9);
    row("GROSS WT.", 0, 0, 'l', 100, 3340, false, 9);
    row(": ", 0, 0, 'l', 1600, 3340, true, 11);
    // The figures end at 2900 and the unit starts from 3000, so 30120 and 9000 line up on their
    // last digit.
    row("30120", 0, 0, 'r', 2900, 3340, true, 12);
    row("Kg.", 0, 0, 'l', 3000, 3340, true, 12);
    row("DATE", 0, 0, 'l', 5000, 3340, false, 9);
    row(":  02-05-2024", 0, 0, 'l', 5700, 3340, true, 9);
    row(":  10:05", 0, 0, 'l', 7900, 3340, true, 9);
    row("9000", 0, 0, 'r', 2900, 3690, true, 12);
    row(":  09:40", 0, 0, 'l', 7900, 3690, true, 9);
    row("21120", 0, 0, 'r', 2900, 4040, true, 12);
    // The stored 21.12 is shown with three decimals.
    row("21.120", 0, 0, 'r', 2900, 4390, true, 12);
    row("Tons", 0, 0, 'l', 3000, 4390, true, 12);
    row("Operator Sign :", 0, 0, 'l', 6000, 4390, false, 9);
    // Copies 2 and 3, 5140 twips apart, signed by the receiver.
    row("WEIGHBRIDGE RECIEPT", 0, 1, 'm', 5100, 5140 + 1440, true, 9);
    // Copy 1 is signed by the operator, so the first "Receiver Sign :" on the page, nth 0, belongs
    // to copy 2.
    row("Receiver Sign :", 0, 0, 'l', 6000, 5140 + 4390, false, 9);
    row("Receiver Sign :", 0, 1, 'l', 6000, 2 * 5140 + 4390, false, 9);
    // The first challan on page 2, without the GST line in its heading.
    row("DELIVERY CHALLAN", 1, 0, 'm', 5100, 1210, true, 9);
    // Pages count from 0. Without the GST line, 230 high, the title stands at 1440 - 230 = 1210.
    row("To,", 1, 0, 'l', 100, 1710, true, 9);
    row("SHREE BUILDERS", 1, 0, 'l', 400, 1710, true, 9);
    row("12 MARKET ROAD", 1, 0, 'l', 400, 1960, false, 9);
    row("SURAT", 1, 0, 'l', 400, 2210, false, 9);
    row(": 24BBBBB1111B1Z5", 1, 0, 'l', 1500, 2460, true, 9);
    row(": BBBBB1111B", 1, 0, 'l', 1500, 2710, false, 9);
    row(": 0261 22", 1, 0, 'l', 1500, 2960, false, 9);
    row("Challan No", 1, 0, 'l', 6000, 1710, false, 9);
    row(":   000001", 1, 0, 'l', 7500, 1710, true, 9);
    row(":   02-05-2024", 1, 0, 'l', 7500, 1960, true, 9);
    row("D.C. Pass No", 1, 0, 'l', 6000, 2210, false, 9);
    // The challan shows the SSP number under the pass number's label, while the receipt shows pass
    // number 46 beside "D.C. No".
    row(":   00100", 1, 0, 'l', 7500, 2460, true, 9);
    row(":   RAMESH", 1, 0, 'l', 7500, 2960, true, 9);
    row("Delivery Address", 1, 0, 'l', 100, 3810, false, 9);
    row(":  NEAR BRIDGE", 1, 0, 'l', 1600, 3810, true, 9);
    row(":  SITE ONE", 1, 0, 'l', 1600, 4060, true, 9);
    row("ITEM DESCRIPTION", 1, 0, 'l', 1200, 4460, true, 9);
    row("WEIGHT  UNIT", 1, 0, 'l', 8500, 4460, true, 9);
    row("20 MM", 1, 0, 'l', 1200, 5060, true, 9);
    row("21.120", 1, 0, 'r', 9200, 5060, true, 9);
    row("Ton", 1, 0, 'l', 9300, 5060, true, 9);
    row("PAN No :  AAAAA0000A", 1, 0, 'l', 135, 6410, true, 9);
    // The right edge is written out as a number, not taken from the options, so a change of the
    // slip's width shows up here.
    row("[Authorised Signatory]", 1, 0, 'r', 10204.72 - 150, 6810, false, 9);
    // The second challan 8360 twips lower.
    row("DELIVERY CHALLAN", 1, 1, 'm', 5100, 8360 + 1210, true, 9);
    row("[Authorised Signatory]", 1, 1, 'r', 10204.72 - 150, 8360 + 6810, false, 9);
}

// Draws the whole slip anew for each expected text and checks that one text's place and font.
void tst_slip_layout::defaultSlip()
{
    QFETCH(QString, text);
    QFETCH(int, page);
    QFETCH(int, nth);
    QFETCH(QChar, align);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, bold);
    QFETCH(double, size);
    const SlipOptions o = defaults();
    const Drawn d(weighing(), o);
    QVERIFY(d.ok && d.drawn);
    QCOMPARE(d.pages, 2);
    const auto* t = d.find(text, page, nth);
    // Ends the row here when the text is missing, before t is used.
    QVERIFY2(t, qPrintable(text));
    const double L = o.left(), W = o.width(), width = 100.0 * text.size();
    // Turns dx into the left edge that the target records. "30120" with 'r' and 2900 gives L +
    // 2900 - 500 = L + 2400; "DELIVERY CHALLAN" with 'm' and 5100 gives L + 5100 - 800 = L + 4300.
    // For 'c' dx plays no part.
    const double x = align == QLatin1Char('l')   ? L + dx + 100
                     : align == QLatin1Char('r') ? L + dx - width
                     : align == QLatin1Char('m') ? L + dx - width / 2
                                                 : L + (W - width) / 2;
    QVERIFY2(qAbs(t->x - x) < 0.5, qPrintable(QStringLiteral("x %1, expected %2").arg(t->x).arg(x)));
    QVERIFY2(qAbs(t->y - (o.top() + dy)) < 0.5,
             qPrintable(QStringLiteral("y %1, expected %2").arg(t->y).arg(o.top() + dy)));
    QCOMPARE(t->bold, bold);
    QCOMPARE(t->fontSize, size);
    QCOMPARE(t->fontName, QStringLiteral("Arial"));
}

namespace {
// One case of variations(): change alters the default weighing and options before the drawing,
// check looks at the result.
struct Variation {
    const char* tag;
    std::function<void(SlipRecord&, SlipOptions&)> change;
    std::function<void(const Drawn&, const SlipOptions&)> check;
};

// Built once, at the first call, so the index handed out by variations_data() means the same entry
// in variations().
const std::vector<Variation>& variationList()
{
    static const std::vector<Variation> v = {
        {"default: three receipts, two challans",
         [](SlipRecord&, SlipOptions&) {},
         [](const Drawn& d, const SlipOptions&) {
             QCOMPARE(d.count("WEIGHBRIDGE RECIEPT", 0), 3);
             QCOMPARE(d.count("Operator Sign :", 0), 1);
             QCOMPARE(d.count("Receiver Sign :", 0), 2);
             QCOMPARE(d.count("DELIVERY CHALLAN", 1), 2);
         }},
        {"inward pass of a party: mine, pass and SSP numbers",
         [](SlipRecord& r, SlipOptions& o) { r.dbc = o.dbc = QStringLiteral("ROYL"); },
         [](const Drawn& d, const SlipOptions& o) {
             QCOMPARE(d.count("Mines Name", 0), 3);
             QCOMPARE(d.count(":   HILL MINE", 0), 3);
             QCOMPARE(d.count("D.C. No"), 0);
             // Left text starts 100 right of the x handed over, so 6600 is the column at 6500.
             QVERIFY(near(d.find("Pass No")->x, o.left() + 6600));
             QVERIFY(near(d.find(":  00100")->x, o.left() + 9200));
             QCOMPARE(d.count("Pass No", 1), 2); // the challan's wording
             QCOMPARE(d.count("DELIVERY CHALLAN", 1), 2);
         }},
        {"inward pass of a plant: receipts only",
         [](SlipRecord& r, SlipOptions& o) {
             // Just the options' dbc is changed here and in the next case. Set beside the outward
             // case without a party row, which still draws two challans, that next case shows that
             // the choice rests on the options.
             o.dbc = QStringLiteral("ROYL");
             r.party->isPlant = true;
         },
         [](const Drawn& d, const SlipOptions&) {
             QCOMPARE(d.pages, 1);
             QCOMPARE(d.count("DELIVERY CHALLAN"), 0);
         }},
        {"inward pass of a party without a row: no challan",
         [](SlipRecord& r, SlipOptions& o) {
             o.dbc = QStringLiteral("ROYL");
             r.party.reset();
         },
         [](const Drawn& d, const SlipOptions&) { QCOMPARE(d.count("DELIVERY CHALLAN"), 0); }},
        {"challan of a party without a row: To, alone",
         [](SlipRecord& r, SlipOptions&) { r.party.reset(); },
         [](const Drawn& d, const SlipOptions&) {
             // The challan is still drawn twice, with the address block empty after "To,".
             QCOMPARE(d.count("To,", 1), 2);
             QCOMPARE(d.count("SURAT", 1), 0);
         }},
        {"no tons stored and no place",
         [](SlipRecord& r, SlipOptions&) {
             r.netTons = Decimal();
             r.place.clear();
         },
         [](const Drawn& d, const SlipOptions&) {
             // The net stays at 21120 kg, so the missing figure shows that tons are not worked out
             // from it. The unit is still printed on all three receipts.
             QCOMPARE(d.count("21.120", 0), 0);
             QCOMPARE(d.count("Tons", 0), 3);
             QCOMPARE(d.count(":   SHREE BUILDERS", 0), 3);
         }},
        {"four receipts: the fourth on the next page",
         [](SlipRecord&, SlipOptions& o) { o.weighCopies = 4; },
         [](const Drawn& d, const SlipOptions& o) {
             QCOMPARE(d.count("WEIGHBRIDGE RECIEPT", 0), 3);
             QCOMPARE(d.count("WEIGHBRIDGE RECIEPT", 1), 1);
             // A fourth copy on page 1 would start 3 x 5140 = 15420 down, with its title at 16860,
             // past the sheet's 16838. On the next page it starts again from the top margin.
             QVERIFY(near(d.find("WEIGHBRIDGE RECIEPT", 1)->y, o.top() + 1440));
             QCOMPARE(d.count("DELIVERY CHALLAN", 2), 2);
             QCOMPARE(d.pages, 3);
         }},
        {"challans alone start at the top of page 1",
         [](SlipRecord&, SlipOptions& o) { o.weighSlip = false; },
         [](const Drawn& d, const SlipOptions& o) {
             QCOMPARE(d.pages, 1);
             QVERIFY(near(d.find("DELIVERY CHALLAN", 0)->y, o.top() + 1210));
         }},
        {"receipts alone",
         [](SlipRecord&, SlipOptions& o) { o.challan = false; },
         [](const Drawn& d, const SlipOptions&) {
             QCOMPARE(d.pages, 1);
             QCOMPARE(d.count("WEIGHBRIDGE RECIEPT"), 3);
         }},
        {"no receipt copies: the challans on page 1, no page before them",
         [](SlipRecord&, SlipOptions& o) { o.weighCopies = 0; },
         [](const Drawn& d, const SlipOptions& o) {
             // The receipts stay ticked with no copies; that must not leave an empty page before
             // the challans.
             QCOMPARE(d.pages, 1);
             QCOMPARE(d.count("WEIGHBRIDGE RECIEPT"), 0);
             QCOMPARE(d.count("DELIVERY CHALLAN", 0), 2);
             QVERIFY(near(d.find("DELIVERY CHALLAN", 0)->y, o.top() + 1210));
         }},
        {"both unticked: nothing drawn",
         [](SlipRecord&, SlipOptions& o) { o.weighSlip = o.challan = false; },
         [](const Drawn& d, const SlipOptions&) {
             // Drawing nothing is not a failure: variations() still requires ok to be true.
             QVERIFY(!d.drawn);
             QVERIFY(d.target.texts().isEmpty() && d.target.lines().isEmpty());
         }},
        {"no company lines: the remark line alone",
         [](SlipRecord&, SlipOptions& o) { o.printHeading = false; },
         [](const Drawn& d, const SlipOptions& o) {
             QCOMPARE(d.count("TEST STONE CRUSHER"), 0);
             QCOMPARE(d.count("SUBJECT TO SURAT JURISDICTION", 0), 3);
             // The title moves up to 980 from the 1440 it has under the whole heading.
             QVERIFY(near(d.find("WEIGHBRIDGE RECIEPT")->y, o.top() + 230 + 400 + 300 + 50));
         }},
        {"shorter challan keeps its table whole",
         [](SlipRecord&, SlipOptions& o) {
             o.challanCopies = 3;
             o.weighSlip = false;
         },
         [](const Drawn& d, const SlipOptions& o) {
             // From the top margin the table starts at 4360, the item row at 5060, and the closing
             // line lies at 5060 + 1300 = 6360. The column lines must end at 5360.
             const double tableTop = o.top() + 4360, row = o.top() + 5060, close = row + 1300;
             int columns = 0;
             bool closing = false;
             for (const auto& l : d.target.lines()) {
                 if (l.page != 0)
                     continue;
                 // Upright lines that begin at the table's top are the column lines of the first
                 // challan; those of a lower copy begin elsewhere.
                 if (l.x1 == l.x2 && near(l.y1, tableTop)) {
                     ++columns;
                     QVERIFY(near(l.y2, close - 1000)); // the column lines stop where the foot begins
                 }
                 closing = closing || (near(l.y1, close) && near(l.y2, close));
             }
             QCOMPARE(columns, 3);
             QVERIFY(closing);
             // 240 is the fixed line height, so the PAN line must lie below the item's text and
             // not across it.
             QVERIFY(d.find("PAN No :  AAAAA0000A", 0)->y > row + 240);
         }},
    };
    return v;
}
} // namespace

void tst_slip_layout::variations_data()
{
    // Rows carry an index, because a Variation holds functions and is no type that QFETCH knows.
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(variationList().size()); ++i)
        QTest::newRow(variationList()[i].tag) << i;
}

void tst_slip_layout::variations()
{
    QFETCH(int, index);
    const Variation& v = variationList()[index];
    SlipRecord r = weighing();
    SlipOptions o = defaults();
    v.change(r, o);
    const Drawn d(r, o);
    QVERIFY(d.ok);
    // Comes last because a failed check inside the lambda returns from the lambda alone; Qt still
    // records the failure.
    v.check(d, o);
}

QTEST_MAIN(tst_slip_layout)
#include "tst_slip_layout.moc"
