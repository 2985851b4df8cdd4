/*
 * Describes three sales report windows and fills their grids. Each report pairs a definition,
 * which sets out columns, controls, list queries and checks, with a build function stored in its
 * `build` member. A build function reads the user's choices from the ReportRun by control name,
 * passes them as a filter to a reader or query, and turns each row handed back into cells. Control
 * names and column positions are the only link between the two halves, so a renamed control or a
 * moved column must be changed in both. The register and the summary also collect totals through a
 * GroupedList.
 */
#include "SalesReports.h"

#include "DailySalesTax.h"
#include "GstSalesRegister.h"
#include "PartyItemRateSummary.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/GridAlign.h"
#include "reports/framework/FilterLists.h"
#include "reports/framework/ReportBuilders.h"
#include "reports/framework/ReportControls.h"

#include <QSqlQuery>
#include <algorithm>

namespace reports {

namespace {

constexpr int L = GridAlign::LeftCentre, R = GridAlign::RightCentre, C = GridAlign::CentreCentre;

// Turns the ticked entries into ids in the same order. Nothing ticked gives an empty list, and a
// value that is no number becomes 0, as toLongLong has it.
QList<qint64> keysOf(const QVariantList& ticked)
{
    QList<qint64> keys;
    for (const QVariant& v : ticked)
        keys << v.toLongLong();
    return keys;
}

// The parties and materials of the RCHL book in the period (the combo lists).
// The entries of the period's challans (the window's book).
std::function<SqlCond(const FillScope&)> challanList(const QString& master, const QString& keyColumn)
{
    return usedEntries({master, keyColumn});
}

// A selection list of the daily sales: the tick column, the names and any
// further columns, left empty.
ControlDef dailySalesList(const QString& box, const QString& caption, const QString& list, const QList<Column>& columns,
                          const QString& key, std::function<SqlCond(const FillScope&)> fill)
{
    // The first column gives the list its caption and width, so `columns` must hold at least one
    // entry. The settings below then replace or add to what tickList made.
    ControlDef c = tickList(box, caption, list, columns.first().caption, columns.first().width, key, std::move(fill));
    c.listColumns = QList<Column>{{QStringLiteral("Sel"), 570}} + columns;
    c.listFields = {QStringLiteral("Name")};
    // Pads the fields to one per column, not counting the tick column. The party list has the
    // columns Party Name and City, so its fields become "Name" and an empty one, and City stays
    // blank.
    while (c.listFields.size() < columns.size())
        c.listFields << QString();
    // It drops under its box, over the report.
    c.listTop = 290;
    c.listHeight = 6400;
    return c;
}

} // namespace

// ---- daily sales with tax ---------------------------------------------------

// The choices of the layout frame.
enum class DailySalesLayout { Summary, EachLine };

bool buildDailySales(const ReportRun& run, ReportTable& out, QString* error)
{
    // The frame's choice is compared by number, so the enum must keep the order of the frame's
    // choices: optSummary is 0 and optDetail is 1. With neither chosen the value is -1, which is
    // not EachLine, so it gives the same summary as 0.
    DailySalesFilter f{run.from, run.to, keysOf(run.ticked(QStringLiteral("chkParty"))),
                       keysOf(run.ticked(QStringLiteral("chkItem"))),
                       run.choice(QStringLiteral("fraOption"), -1) == int(DailySalesLayout::EachLine)};
    // Numbers the rows of the whole report from 1. It counts rows and not bills, so a bill that
    // takes three rows uses three serial numbers.
    qint64 n = 0;
    return readDailySales(*run.cn, f, [&](const DailySaleRow& s) {
        ReportRow& r = out.detail(s.billId);
        const DailySaleFigures& x = s.figures;
        // The cells go in by position and must follow the order of the columns in dailySalesDef:
        // seventeen of each. A column put in between also moves the bold ranges set below.
        r.cells = {Cell::of(QString::number(++n)), Cell::date(s.date), Cell::of(s.invoiceNo), Cell::of(s.party),
                   Cell::of(s.gstNo), Cell::of(s.item), Cell::tons(s.qty), Cell::of(s.unit), Cell::whole(s.royaltyRate),
                   Cell::money(x.royalty), Cell::money(s.rate), Cell::money(x.taxable), Cell::money(s.cgstPercent),
                   Cell::money(x.cgst), Cell::money(s.sgstPercent), Cell::money(x.sgst), Cell::money(x.afterTax)};
        // Columns 0 to 3 and 10 to the last are bold.
        r.bold = true;
        r.from = 10;
        for (int c = 0; c <= 3; ++c)
            r.styles.push_back({c, {}, {}, true});
    }, error);
}

ReportDescription dailySalesDef()
{
    ReportDescription s;
    s.key = QStringLiteral("rptDailySalesWithTax");
    s.caption = QStringLiteral("Daily Sales Report");
    s.columns = {{QStringLiteral("Sr .No."), 615, C},          {QStringLiteral("Invoice\nDate"), 1230, C},
                 {QStringLiteral("Invoice No"), 1410, C},       {QStringLiteral("Party Name"), 1530, L},
                 {QStringLiteral("GST No"), 1350, L},           {QStringLiteral("Item Name"), 1140, L},
                 {QStringLiteral("Qty"), 930, R},               {QStringLiteral("Unit"), 525, L},
                 {QStringLiteral("Royalty\nRate"), 1080, R},    {QStringLiteral("Royalty\nAmount"), 1050, R},
                 {QStringLiteral("Item\nRate"), 1140, R},       {QStringLiteral("Amount\nBefore Tax"), 1770, R},
                 {QStringLiteral("CGST\nRate"), 1155, R},       {QStringLiteral("CGST\nAmount"), 645, R},
                 {QStringLiteral("SGST\nRate"), 990, R},        {QStringLiteral("SGST\nAmount"), 975, R},
                 {QStringLiteral("Amount\nAfter Tax"), 1110, R}};
    s.controls = {
        dailySalesList(QStringLiteral("chkParty"), QStringLiteral("Select Party"), QStringLiteral("grdParty"),
                       {{QStringLiteral("Party Name"), 4005}, {QStringLiteral("City"), 1995}}, QStringLiteral("Pmid"),
                       [](const FillScope& f) {
                           // Grouping by name and id gives each party one entry however many bills
                           // it has, and keeps two parties of one name apart. The LEFT JOIN keeps
                           // a party whose master row is gone, with an empty name. The id at the
                           // end of the order makes the sequence of equal names fixed.
                           return SqlCond(
                               QStringLiteral(
                                   "SELECT b.Name, a.Pmid FROM Sale a LEFT JOIN PartyMaster b ON b.Id = "
                                   "a.Pmid WHERE a.Date BETWEEN ? AND ? GROUP BY b.Name, a.Pmid ORDER BY %1, a.Pmid")
                                   .arg(f.dialect().textOrder(QStringLiteral("b.Name"))),
                               {DateToDb(f.from), DateToDb(f.to)});
                       }),
        dailySalesList(QStringLiteral("chkItem"), QStringLiteral("Select Item"), QStringLiteral("grdItem"),
                       {{QStringLiteral("Item Name"), 4500}}, QStringLiteral("Imid"), [](const FillScope& f) {
                           // Unlike the party list, this one has no period condition: it offers
                           // the materials found in SaleIled whatever the dates of their bills.
                           return SqlCond(
                               QStringLiteral("SELECT b.Name, a.Imid FROM SaleIled a LEFT JOIN ItemMaster b ON b.Id = "
                                              "a.Imid GROUP BY b.Name, a.Imid ORDER BY %1, a.Imid")
                                   .arg(f.dialect().textOrder(QStringLiteral("b.Name"))));
                       })};
    // Neither chosen at first: the summary per bill and material.
    ControlDef layout;
    layout.kind = ControlDef::Kind::Options;
    layout.name = QStringLiteral("fraOption");
    layout.choices = {{QStringLiteral("optSummary"), QStringLiteral("Bill Wise Item Summary In Report")},
                      {QStringLiteral("optDetail"), QStringLiteral("Bill All Item Details")}};
    // Must stay -1, the value the builder also takes as its default, for the frame to open with
    // neither option set.
    layout.initial = -1;
    s.controls << layout;
    s.periodHeadingSizes = true;
    s.internetCheck = false;
    s.datesCheckedOnLeave = true;
    s.nameLabel = false;
    s.drillCode = QStringLiteral("SALE");
    s.drillRow = ReportDescription::DrillRow::MinimiseFirst;
    s.maximiseOnActivate = true;
    s.openingHead = QStringLiteral("Daily Sales Report (With Item And GST)");
    s.headFontFamily = QStringLiteral("Sans Serif");
    s.headFontSize = 12;
    s.headAlignment = Qt::AlignCenter;
    s.afterFormat = ReportDescription::AfterFormat::RunAgain;
    s.headings = [](const ReportRun& run) { return Headings{QStringLiteral("Sales Report form ") + run.periodText()}; };
    s.build = buildDailySales;
    return s;
}

// ---- GST sales register -----------------------------------------------------

bool buildGstRegister(const ReportRun& run, ReportTable& out, QString* error)
{
    // These are positions in the columns of gstRegisterDef, fourteen in both, and must be kept in
    // the same order.
    enum { ColInv, ColDate, ColParty, ColGstin, ColPlace, ColBasic, ColRoyalty, ColTaxable, ColGst, ColCgst, ColSgst,
           ColIgst, ColBill, ColTon };
    // A tax type is a code from 0 to 255; 0 is a type like any other.
    const QString type = QStringLiteral("cmbType");
    // Party key 0 sets no party condition, but type 0 does set one, so "no type chosen" needs a
    // value of its own: -1. The clamp keeps a chosen key from being taken for that: -5 becomes 0
    // and 300 becomes 255.
    const GstRegisterFilter f{run.from, run.to, run.key(QStringLiteral("cmbPcode")),
                              run.chose(type) ? std::clamp<qint64>(run.key(type), 0, 255) : -1};
    // The sums are kept in the order of this list, which the grand total's test relies on. The GST
    // percentage is left out because percentages of different bills do not add up to anything
    // meaningful.
    GroupedList list(out, {ColBasic, ColRoyalty, ColTaxable, ColCgst, ColSgst, ColIgst, ColBill, ColTon});
    list.setGrandTotal(QStringLiteral("Grand Total"), {ColParty, colours::red(), true, 0, -1, [](const Sums& s) {
                           // Shown when the amounts (all but the bill amount and tons) add up to something.
                           Decimal amounts;
                           // The first six sums are basic, royalty, taxable, CGST, SGST and IGST,
                           // the same amounts GstRegisterTotals::shown tests. Putting another
                           // column among the first six of the list above would change what is
                           // tested.
                           for (size_t i = 0; i < 6; ++i)
                               amounts += s[i];
                           return !amounts.isZero();
                       }});
    // The bills come by day: each day's text is made once.
    QDate day;
    QString dayText;
    // The function given here runs on another thread beside the reading, so it must not use the
    // connection. It works only from the row it is handed and the locals above.
    const bool ok = readGstRegister(*run.cn, f, [&](const GstRegisterRow& g) {
        ReportRow& r = list.row();
        // The key is the bill's id and not its invoice number, so two bills with the same number
        // remain distinct rows.
        r.setKey(g.billId);
        r.cells[ColInv] = Cell::of(g.invoiceNo);
        // The isNull test makes the text for the first bill even when that bill's date is invalid
        // and so equals the still empty `day`. Ten bills of one day format the date once.
        if (g.date != day || dayText.isNull()) {
            day = g.date;
            dayText = g.date.toString(QStringLiteral("dd-MMM-yy"));
        }
        r.cells[ColDate] = Cell::of(dayText);
        r.cells[ColParty] = Cell::of(g.party);
        r.cells[ColGstin] = Cell::of(g.gstin);
        r.cells[ColPlace] = Cell::of(g.placeOfSupply);
        r.cells[ColBasic] = Cell::money(g.basic);
        r.cells[ColRoyalty] = Cell::money(g.royalty);
        r.cells[ColTaxable] = Cell::money(g.taxable);
        r.cells[ColGst] = Cell::money(g.gstPercent);
        r.cells[ColCgst] = Cell::money(g.cgst);
        r.cells[ColSgst] = Cell::money(g.sgst);
        r.cells[ColIgst] = Cell::money(g.igst);
        r.cells[ColBill] = Cell::money(g.bill);
        r.cells[ColTon] = Cell::tons(g.tons);
    }, error);
    // A failed reading skips the finish, so its partial rows are not closed as if the register
    // were complete.
    if (ok)
        list.finish();
    return ok;
}

ReportDescription gstRegisterDef()
{
    ReportDescription s;
    s.key = QStringLiteral("rptSalesTaxRegisterGST");
    s.caption = QStringLiteral("Sales Register");
    s.backColor = QColor(0xFE, 0xE9, 0xF4);
    s.columns = {{QStringLiteral("Invoice No."), 1710, L},         {QStringLiteral("Invoice Date"), 1215, L},
                 {QStringLiteral("Receiver Name"), 2610, L},        {QStringLiteral("GSTIN/UIN of Recipient"), 1365, L},
                 {QStringLiteral("Place Of Supply"), 1530, L},      {QStringLiteral("Basic\nAmount"), 1665, R},
                 {QStringLiteral("Royalty\nAmount"), 810, R},       {QStringLiteral("Taxable\nAmount"), 1245, R},
                 {QStringLiteral("GST\n(%)"), 1200, R},             {QStringLiteral("CGST\nAmount"), 1080, R},
                 {QStringLiteral("SGST\nAmount"), 1350, R},         {QStringLiteral("IGST\nAmount"), 1080, R},
                 {QStringLiteral("Bill\nAmount"), 1080, R},         {QStringLiteral("Total\nTon"), 1080, R}};
    s.filters = {
        {QStringLiteral("cmbPcode"),
         QStringLiteral("Party"),
         {},
         QStringLiteral("Pmid"),
         [](const FillScope& f) {
             // Parties are taken from all bills, without a period, which is why listsFollowPeriod
             // is set to false below: new dates would not change the list.
             return SqlCond(QStringLiteral("SELECT p.Name, c.Pmid FROM Sale c LEFT JOIN PartyMaster p ON p.Id = "
                                           "c.Pmid GROUP BY p.Name, c.Pmid ORDER BY %1, c.Pmid")
                                .arg(f.dialect().textOrder(QStringLiteral("p.Name"))));
         }},
        {QStringLiteral("cmbType"), QStringLiteral("Tax Type"), {}, QStringLiteral("Type"), [](const FillScope&) {
             return SqlCond(QStringLiteral("SELECT Tname, Type FROM GstType ORDER BY ID"));
         }}};
    // Index 1 is the tax type list, so the order of the filters above matters here.
    s.filters[1].toolTip = QStringLiteral("F1 for Help");
    s.fromLabel = QStringLiteral("From Date");
    s.toLabel = QStringLiteral("To Date");
    s.periodHeadingSizes = true;
    s.internetCheck = false;
    s.listsFollowPeriod = false; // its lists are not of a period
    s.nameLabel = false;
    s.drillCode = QStringLiteral("SALE");
    s.drillRow = ReportDescription::DrillRow::ScrollToTop;
    // P alone (or with Shift) prints the grid itself; Ctrl-P prints it directly as elsewhere.
    s.keyPrint = {QStringLiteral("Sales Register"), 1200, 1000};
    // GST took effect in India on 1 July 2017. A start on 30 June 2017 gets the message and is
    // turned down, while 1 July itself is accepted. An invalid start date passes this test without
    // a message.
    s.accepts = [](const ReportRun& run) {
        if (!run.from.isValid() || run.from >= QDate(2017, 7, 1))
            return true;
        Ui::MsgBox(QStringLiteral("Should be greater than 01-07-2017"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("GST"));
        return false;
    };
    // An empty box is fine and means no restriction. Text that matches no entry has to be refused:
    // a mistyped tax type counts as not chosen, so buildGstRegister would pass -1 and list every
    // type under a filter the user believes is set.
    s.refuse = [](const ReportRun& run) -> std::optional<ReportDescription::Refusal> {
        // A text typed into a list that names none of its entries.
        const QList<std::pair<QString, QString>> lists = {{QStringLiteral("cmbPcode"), QStringLiteral("Select valid party")},
                                                          {QStringLiteral("cmbType"), QStringLiteral("Select valid GST Type")}};
        // The party is checked first, so when both texts are wrong only the party's message is
        // returned.
        for (const auto& [name, text] : lists)
            if (!run.text(name).isEmpty() && !run.chose(name))
                return ReportDescription::Refusal{text, Ui::Icon::Exclamation, QStringLiteral("Validation"), name};
        return std::nullopt;
    };
    s.headings = [](const ReportRun& run) { return Headings{QStringLiteral("Sales Register from ") + run.periodText()}; };
    s.build = buildGstRegister;
    return s;
}

// ---- party, material and rate summary ---------------------------------------

bool buildPartyItemRate(const ReportRun& run, ReportTable& out, QString* error)
{
    // Grid positions, which differ from the query's: the query gives the unit before trips and
    // tons, the grid after them. That is why the cells below read values 4 and 5 before value 3.
    enum { ColParty, ColItem, ColTrips, ColQty, ColUnit, ColRate, ColAmount, ColDiff, ColDiffRate, ColDiffAmount };
    Connection& cn = *run.cn;
    // The site is filtered by its text and not by a key. Trimming makes a box holding only blanks
    // count as empty, which means every site.
    const SqlCond q = partyItemRateQuery(cn.dialect(), {run.from, run.to, run.key(QStringLiteral("cmbParty")),
                                                        run.key(QStringLiteral("cmbIcode")),
                                                        run.text(QStringLiteral("cmbPlace")).trimmed()});
    // Party and grand totals: shown when trips, quantity and amount add up to something.
    auto shows = [](const Sums& s) { return !(s[0] + s[1] + s[2]).isZero(); };
    // Only quantities and amounts are summed, not the two rates. The formats on the next line
    // belong to these five columns one by one, and `shows` reads the first three, so all three
    // places must change together.
    GroupedList list(out, {ColTrips, ColQty, ColAmount, ColDiff, ColDiffAmount});
    list.setFormats({CellFormat::Whole, CellFormat::Tons, CellFormat::Money, CellFormat::Tons, CellFormat::Money});
    list.setBreak({ColParty, {}, {}, [](const QString&) { return QStringLiteral("Party Total"); },
                   {ColParty, {}, true, 0, -1, shows, colours::lightYellow()}, false});
    list.setGrandTotal(QStringLiteral("Grand Total"), {ColParty, {}, true, 0, -1, shows, colours::lightPink()});
    const bool ok = cn.forEachRow(q.sql, q.values, [&](const QSqlQuery& r) {
        // The group key is the party id and not the name, so two parties of one name get separate
        // totals. The query orders by name and then id, which keeps each party's lines together;
        // otherwise a party could be totalled more than once.
        ReportRow& row = list.row(r.value(0).toString());
        row.cells[ColParty] = textCell(r.value(1));
        row.cells[ColItem] = textCell(r.value(2));
        row.cells[ColTrips] = Cell::whole(Decimal(r.value(4).toLongLong()));
        row.cells[ColQty] = Cell::tons(Decimal::fromVariant(r.value(5)));
        row.cells[ColUnit] = textCell(r.value(3));
        // A missing rate shows as 0, yet the query groups Null and 0 apart. One party and material
        // can therefore have two lines that both show a rate of 0.
        row.cells[ColRate] = Cell::money(Decimal::fromVariant(r.value(6)));
        row.cells[ColAmount] = Cell::money(Decimal::fromVariant(r.value(7)));
        // The sales figures show 0 when missing; the difference figures are
        // left empty where the challans carry none.
        row.cells[ColDiff] = numberCell(r.value(8), CellFormat::Tons);
        row.cells[ColDiffRate] = numberCell(r.value(9), CellFormat::Money);
        row.cells[ColDiffAmount] = numberCell(r.value(10), CellFormat::Money);
        return true;
    });
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    list.finish();
    return true;
}

ReportDescription partyItemRateDef()
{
    ReportDescription s;
    s.key = QStringLiteral("rptPartyItemWiseSumm");
    s.caption = QStringLiteral("Date,Party and Material Wise Summary");
    // The query behind this report is fixed to dbc = 'RCHL'. The book named here must agree with
    // it, or the lists could offer parties and materials the report never finds.
    s.book = QStringLiteral("RCHL");
    s.backColor = QColor(252, 239, 251);
    s.columns = {{QStringLiteral("Party"), 2220, GridAlign::General}, {QStringLiteral("Material"), 1995, L},
                 {QStringLiteral("Trips"), 615, R},                   {QStringLiteral("Sales\nQuantity"), 975, R},
                 {QStringLiteral("Unit"), 705, R},                    {QStringLiteral("Sales\nRate"), 900, R},
                 {QStringLiteral("Sales\nAmount"), 1080, R},          {QStringLiteral("Diff\nTon"), 1140, R},
                 {QStringLiteral("Diff\nRate"), 1140, R},             {QStringLiteral("Diff\nAmount"), 1140, R},
                 {QStringLiteral("Loading\nAmount"), 1140, R}};
    const QColor yellow(255, 255, 192);
    FilterDef party{QStringLiteral("cmbParty"), QStringLiteral("Party :"), {}, QStringLiteral("PartyMid"),
                     challanList(QStringLiteral("PartyMaster"), QStringLiteral("PartyMid"))};
    // Leaving the party box refills nothing; a new period refills all three.
    FilterDef item{QStringLiteral("cmbIcode"), QStringLiteral("Material :"), {}, QStringLiteral("Imid"),
                    challanList(QStringLiteral("ItemMaster"), QStringLiteral("Imid"))};
    // The key column is left empty because a site is only a text in the challans; the builder
    // reads it with run.text and not run.key.
    FilterDef site{QStringLiteral("cmbPlace"), QStringLiteral("Site :"), {}, {}, usedTexts(QStringLiteral("Place"), true),
                    false, true};
    // The colour is set before the three are copied into s.filters; set afterwards on these locals
    // it would not reach the window.
    for (FilterDef* f : {&party, &item, &site})
        f->backColour = yellow;
    s.filters = {party, item, site};
    s.datesCheckedOnLeave = true;
    // A new period refills the lists once its dates are good; leaving the
    // party box does nothing.
    s.periodChecks = ReportDescription::PeriodChecks::Dates;
    s.partyLeave = ReportDescription::PartyLeave::Nothing;
    s.gridKeys = false;
    s.keyPrint = {QStringLiteral("Date,Party and Material Wise Summary"), 10, 10};
    s.headingLabels = true;
    s.headingBorders = true;
    s.buttonsBack = QColor(253, 247, 219);
    s.headings = [](const ReportRun& run) {
        return Headings{QStringLiteral("Party Summary (Item) From Date ") + run.periodText()};
    };
    s.build = buildPartyItemRate;
    return s;
}

} // namespace reports
