#include "SalesStatementReport.h"

#include "SalesStatement.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/grid/GridAlign.h"
#include "reports/framework/FilterLists.h"
#include "reports/framework/ReportBuilders.h"
#include "reports/framework/ReportControls.h"

#include <QSqlQuery>

namespace reports {

namespace {

constexpr int kLeft = GridAlign::LeftCentre, kRight = GridAlign::RightCentre;
const QColor kMaroon(128, 0, 0), kYellow(255, 255, 0);

// The statement's filters: the materials and sites of the period's weighings
// of both books. The party box is filled only from the party selection list
// (its entries the ticked parties, their keys the parties' Ids); a name may
// also be typed.
QList<FilterDef> statementFilters()
{
    UsedEntries items{QStringLiteral("ItemMaster"), QStringLiteral("Imid")};
    items.ofBook = false;
    FilterDef party{QStringLiteral("cmbParty"), QStringLiteral("Party :"), {}, QStringLiteral("PartyMid"), {}};
    FilterDef item{QStringLiteral("cmbItem"), QStringLiteral("Material :"), {}, QStringLiteral("Imid"),
                    usedEntries(items), true};
    FilterDef site{QStringLiteral("cmbPlace"), QStringLiteral("Site :"), {}, {},
                    yearTexts(QStringLiteral("Place"), true), true, true};
    return {party, item, site};
}

// The party selection list: the parties with weighings of the period in any
// book; leaving it puts the ticked parties into the party box.
ControlDef partyList(bool clearsSite)
{
    UsedEntries parties{QStringLiteral("PartyMaster"), QStringLiteral("PartyMid")};
    parties.ofBook = false;
    ControlDef c = tickList(QStringLiteral("chkParty"), QStringLiteral("Select Party"), QStringLiteral("grdParty"),
                            QStringLiteral("Party Name"), 4500, QStringLiteral("PartyMid"), usedEntries(parties));
    c.listColumns = {{QStringLiteral("Sel"), 465}, {QStringLiteral("Party Name"), 4500}, {QStringLiteral("Place"), 2805},
                     {QString(), 120}, {QString(), 960}};
    // The place stays empty; the hidden fourth column holds the party's key.
    c.listFields = {QStringLiteral("Name"), QString(), QStringLiteral("PartyMid"), QString()};
    c.hiddenListColumns = {2, 3, 4};
    c.takenBy = QStringLiteral("cmbParty");
    if (clearsSite)
        c.clearedOnTake = QStringLiteral("cmbPlace");
    return c;
}

Headings statementHeadings(const ReportRun& run)
{
    return {QStringLiteral("Sales Statement from ") + run.periodText(),
            QStringLiteral("Party : ") + run.text(QStringLiteral("cmbParty"))};
}

// The party box must name a party: the vertical statement takes a typed
// name of the party master, the horizontal one only an entry of its list.
std::optional<ReportDescription::Refusal> partyRefused(const ReportRun& run, bool vertical)
{
    const QString party = QStringLiteral("cmbParty");
    if (run.text(party).isEmpty())
        return ReportDescription::Refusal{QStringLiteral("Select Valid Party"), Ui::Icon::Critical, {}, party};
    if (!vertical && !run.chose(party))
        return ReportDescription::Refusal{QStringLiteral("Select valid Party"), Ui::Icon::Exclamation,
                                          QStringLiteral("Validate"), party};
    QString error;
    const std::optional<SalesScope> s = salesScopeOf(run, &error);
    if (!s)
        return ReportDescription::Refusal{QStringLiteral("The party and material typed could not be read.\n") + error,
                                          Ui::Icon::Critical, {}, {}};
    if (s->party <= 0)
        return ReportDescription::Refusal{QStringLiteral("Select Valid Party"), Ui::Icon::Critical, {}, {}};
    return std::nullopt;
}

bool needsParty(const SalesScope& s, QString* error)
{
    if (s.party > 0)
        return true;
    if (error)
        *error = QStringLiteral("Select Valid Party");
    return false;
}

// Beside a summary line that shows the party's agreed rate in place of a
// missing one: the rate is a proposal until a person confirms it, and the
// summary total holds the stored amount, as the statement's total does.
QString proposalNote() { return QStringLiteral("Proposed rate: not saved, not in the total"); }

Cell tonsIf(bool shown, const QVariant& v) { return shown ? numberCell(v, CellFormat::Tons) : Cell(); }
Cell moneyIf(bool shown, const QVariant& v) { return shown ? numberCell(v, CellFormat::Money) : Cell(); }

// ---- vertical ---------------------------------------------------------------

enum VCol { VSr, VDate, VPass, VVehicle, VItem, VQty, VUnit, VRate, VAmount, VDiff, VDiffRate, VDiffAmount, VPlace };

bool buildVertical(SummaryRows& lines, const ReportRun& run, ReportTable& out, QString* error)
{
    const std::optional<SalesScope> scope = salesScopeOf(run, error);
    if (!scope)
        return false;
    const SalesScope& s = *scope;
    lines = SummaryRows{{}, VRate, VDiffRate, true, s.quantity};
    if (!needsParty(s, error))
        return false;
    // The option hides the other quantity's figures (supervisor mode chooses).
    const bool pass = s.quantity != QuantityOption::DiffQty, diff = s.quantity != QuantityOption::PassQty;
    Decimal qty, amount, diffQty, diffAmount;
    qint64 n = 0;
    Connection& cn = *run.cn;
    if (!readStatement(cn, s, [&](const StatementRow& w) {
            ReportRow& r = out.detail(w.id);
            r.cells = {Cell::counter(++n), Cell::date(w.date), Cell::of(w.passNo), Cell::of(w.vehicle), Cell::of(w.item),
                       tonsIf(pass, w.passTon), Cell::of(w.unit), moneyIf(pass, w.rate), moneyIf(pass, w.amount),
                       tonsIf(diff, w.diffTon), moneyIf(diff, w.diffRate), moneyIf(diff, w.diffAmount), Cell::of(w.place)};
            if (w.dbc == QLatin1String("ROYL"))
                r.colour = kMaroon;
            qty += Decimal::fromVariant(w.passTon);
            amount += Decimal::fromVariant(w.amount);
            diffQty += Decimal::fromVariant(w.diffTon);
            diffAmount += Decimal::fromVariant(w.diffAmount);
        }, error))
        return false;
    if ((qty + amount + diffQty + diffAmount).isZero())
        return true;
    ReportRow& total = out.total(VDate, QStringLiteral("Total"), colours::blue());
    total.cells[VQty] = pass ? Cell::tons(qty) : Cell();
    total.cells[VAmount] = pass ? Cell::money(amount) : Cell();
    total.cells[VDiff] = diff ? Cell::tons(diffQty) : Cell();
    total.cells[VDiffAmount] = diff ? Cell::money(diffAmount) : Cell();
    if (!run.flag(QStringLiteral("chkSummary"), true))
        return true;

    out.heading(VItem, QStringLiteral("Summary"), {}).bold = true;
    ReportRow& head = out.add(RowKind::Heading);
    const char* captions[] = {"Item", "Qty", "Unit", "Rate", "Amount", "U.Ton", "U.Rate", "U.Amount"};
    for (int c = VItem; c <= VDiffAmount; ++c)
        head.cells[size_t(c)] = Cell::of(QLatin1String(captions[c - VItem]));
    head.bold = true;
    Decimal sq, sa, sd, sda;
    qint64 count = 0;
    if (!readSummary(cn, s, SummaryRates::Both, [&](const SummaryLine& l) {
            if ((l.qty + l.diffQty).isZero())
                return;
            ReportRow& r = out.add(RowKind::Detail);
            // A missing rate shows the party's agreed rate and the amount it
            // would give, marked as a proposal; nothing is written until the
            // rate is confirmed, so the total keeps the stored amount.
            const bool proposed = pass && l.agreedRate;
            const Decimal rate = proposed ? *l.agreedRate : l.rate;
            const Decimal lineAmount = proposed ? (l.qty * rate).round(2) : l.amount;
            r.cells[VItem] = Cell::of(l.item);
            r.cells[VQty] = pass ? Cell::tons(l.qty) : Cell();
            r.cells[VUnit] = Cell::of(l.unit);
            r.cells[VRate] = pass ? Cell::money(rate) : Cell();
            r.cells[VAmount] = pass ? Cell::money(lineAmount) : Cell();
            r.cells[VDiff] = diff ? Cell::tons(l.diffQty) : Cell();
            r.cells[VDiffRate] = diff ? Cell::money(l.diffRate) : Cell();
            r.cells[VDiffAmount] = diff ? Cell::money(l.diffAmount) : Cell();
            if (proposed)
                r.cells[VPlace] = Cell::of(proposalNote());
            r.styles = {{VRate, {}, kYellow, true}, {VDiffRate, {}, colours::magenta(), true}};
            lines.items.insert(int(out.made()), l.itemId);
            sq += l.qty;
            sa += l.amount;
            sd += l.diffQty;
            sda += l.diffAmount;
            ++count;
        }, error))
        return false;
    if ((sq + sa + sd).isZero())
        return true;
    ReportRow& st = out.total(VItem, QStringLiteral("Total : ") + QString::number(count), {}, true, 0, -1, RowKind::Subtotal);
    st.cells[VQty] = pass ? Cell::tons(sq) : Cell();
    st.cells[VAmount] = pass ? Cell::money(sa) : Cell();
    st.cells[VDiff] = diff ? Cell::tons(sd) : Cell();
    st.cells[VDiffAmount] = diff ? Cell::money(sda) : Cell();
    out.add(RowKind::Detail);
    return true;
}

// ---- horizontal -------------------------------------------------------------

enum HCol { HSr, HDate, HPass, HVehicle, HSlip, HPlace, HFirstItem };
enum HSum { SItem = 1, SQty, SRate, SAmount };

// A short name's first word above the rest.
QString twoLines(const QString& shortName)
{
    const qsizetype blank = shortName.indexOf(QLatin1Char(' '));
    return blank < 0 ? shortName : shortName.left(blank) + QLatin1Char('\n') + shortName.mid(blank + 1);
}

QList<Column> horizontalColumns()
{
    return {{QStringLiteral("Sr\nNo"), 645, kLeft},    {QStringLiteral("Date"), 1230, GridAlign::General},
            {QStringLiteral("Pass\nNo"), 1050, kRight}, {QStringLiteral("Vehicle\nNo"), 825, kRight},
            {QStringLiteral("Slip\nNo"), 1395, kRight}, {QStringLiteral("Place"), 1140, kRight}};
}

bool buildHorizontal(SummaryRows& lines, const ReportRun& run, ReportTable& out, QString* error)
{
    const std::optional<SalesScope> scope = salesScopeOf(run, error);
    if (!scope)
        return false;
    SalesScope s = *scope;
    if (s.quantity == QuantityOption::Both)
        s.quantity = QuantityOption::PassQty;
    lines = SummaryRows{{}, SRate, SRate, false, s.quantity};
    if (!needsParty(s, error))
        return false;
    Connection& cn = *run.cn;
    const bool pass = s.quantity == QuantityOption::PassQty;
    // One column per material of the statement, in the materials' order.
    const SqlCond where = salesCondition(cn.dialect(), s, QStringLiteral("r"));
    QList<Column> cols = horizontalColumns();
    QHash<qint64, int> colOf;
    if (!cn.forEachRow(QStringLiteral("SELECT DISTINCT i.OrderNo, r.Imid, i.ShortName FROM RoyaltyPass r "
                                      "LEFT JOIN ItemMaster i ON i.Id = r.Imid WHERE ")
                           + where.sql + QStringLiteral(" ORDER BY i.OrderNo") + cn.dialect().nullsFirst()
                           + QStringLiteral(", r.Imid"),
                       where.values, [&](const QSqlQuery& q) {
                           colOf.insert(q.value(1).toLongLong(), int(cols.size()));
                           cols << Column{twoLines(q.value(2).toString()), 1000, kRight};
                           return true;
                       })) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    out.setMadeColumns(cols);
    std::vector<Decimal> sums(size_t(cols.size()));
    qint64 n = 0;
    if (!readStatement(cn, s, [&](const StatementRow& w) {
            ReportRow& r = out.detail(w.id);
            r.cells[HSr] = Cell::counter(++n);
            r.cells[HDate] = Cell::date(w.date);
            r.cells[HPass] = Cell::of(w.passNo);
            r.cells[HVehicle] = Cell::of(w.vehicle);
            r.cells[HSlip] = Cell::of(w.srNo);
            r.cells[HPlace] = Cell::of(w.place.trimmed());
            if (const auto c = colOf.constFind(w.itemId); c != colOf.cend()) {
                const Decimal q = Decimal::fromVariant(pass ? w.passTon : w.diffTon);
                r.cells[size_t(*c)] = Cell::tons(q);
                sums[size_t(*c)] += q;
            }
            if (w.dbc == QLatin1String("ROYL"))
                r.colour = kMaroon;
        }, error))
        return false;
    if (n == 0)
        return true;
    ReportRow& total = out.total(HPlace, QStringLiteral("Total"), colours::blue());
    for (int c = HFirstItem; c < cols.size(); ++c)
        if (sums[size_t(c)] > Decimal(0))
            total.cells[size_t(c)] = Cell::tons(sums[size_t(c)]);
    if (!run.flag(QStringLiteral("chkSummary"), true))
        return true;

    out.heading(SItem, QStringLiteral("Item Summary"), {}).bold = true;
    ReportRow& head = out.add(RowKind::Heading);
    head.cells[SItem] = Cell::of(QStringLiteral("Material"));
    head.cells[SQty] = Cell::of(QStringLiteral("Quantity"));
    head.cells[SRate] = Cell::of(QStringLiteral("Rate"));
    head.cells[SAmount] = Cell::of(QStringLiteral("Amount"));
    head.bold = true;
    Decimal sq, sa;
    QString unit;
    qint64 count = 0;
    if (!readSummary(cn, s, SummaryRates::OfOption, [&](const SummaryLine& l) {
            const Decimal q = pass ? l.qty : l.diffQty;
            if (q <= Decimal(0))
                return;
            const Decimal stored = pass ? l.amount : l.diffAmount;
            const Decimal rate = l.agreedRate ? *l.agreedRate : (pass ? l.rate : l.diffRate);
            const Decimal amount = l.agreedRate ? (q * rate).round(2) : stored;
            ReportRow& r = out.add(RowKind::Detail);
            r.cells[SItem] = Cell::of(l.item);
            r.cells[SQty] = Cell::of(Format(q, u"#####0.000") + QLatin1Char(' ') + l.unit);
            r.cells[SRate] = Cell::money(rate);
            r.cells[SAmount] = Cell::money(amount);
            if (l.agreedRate)
                r.cells[HPlace] = Cell::of(proposalNote());
            r.styles = {{SRate, {}, kYellow, true}};
            lines.items.insert(int(out.made()), l.itemId);
            sq += q;
            sa += stored;
            unit = l.unit;
            ++count;
        }, error))
        return false;
    if ((sq + sa).isZero())
        return true;
    ReportRow& st = out.total(SItem, QStringLiteral("Total") + QString::number(count), colours::blue(), true, 0, -1,
                              RowKind::Subtotal);
    st.cells[SQty] = Cell::of(Format(sq, u"#####0.000") + QLatin1Char(' ') + unit);
    st.cells[SAmount] = Cell::money(sa);
    out.add(RowKind::Detail);
    return true;
}

ReportDescription statementBase(const QString& key, bool vertical)
{
    ReportDescription s;
    s.key = key;
    // The menu entry's name: a window is never left without a title.
    s.caption = QStringLiteral("Sales Statement (Vartical)");
    s.filters = statementFilters();
    s.controls = {partyList(vertical), checkBox(QStringLiteral("chkSummary"), QStringLiteral("Print Summary"), true),
                  quantityFrame(QuantityOption::PassQty)};
    s.headings = statementHeadings;
    s.refuse = [vertical](const ReportRun& run) { return partyRefused(run, vertical); };
    s.headingLabels = true;
    s.nameOnPaper = true;
    // Both books are listed: a row opens its own book's window.
    s.drillCodeOf = [](Connection& cn, qint64 id) -> std::optional<QString> {
        bool ok = false;
        const QVariant dbc = cn.scalar(QStringLiteral("SELECT dbc FROM RoyaltyPass WHERE Id = ?"), {id}, &ok);
        if (!ok)
            return std::nullopt;
        return dbc.toString().trimmed();
    };
    s.entriesFilter = QStringLiteral("cmbParty");
    // A new period or party leaves the material and site texts as they stand.
    s.refillKeepsTexts = true;
    return s;
}

} // namespace

std::optional<SalesScope> salesScopeOf(const ReportRun& run, QString* error)
{
    SalesScope s;
    s.yearCode = run.yearCode;
    const auto failed = [&]() -> std::optional<SalesScope> {
        if (error)
            *error = run.cn->errorText();
        return std::nullopt;
    };
    bool ok = true;
    s.party = run.key(QStringLiteral("cmbParty"));
    // A name typed that is no entry of the list: the party of that name.
    if (const QString name = run.text(QStringLiteral("cmbParty")); s.party == 0 && !name.isEmpty() && run.cn) {
        s.party =
            run.cn->scalar(QStringLiteral("SELECT MIN(Id) FROM PartyMaster WHERE Name = ?"), {name}, &ok).toLongLong();
        if (!ok)
            return failed();
    }
    s.from = run.from;
    s.to = run.to;
    s.item = run.key(QStringLiteral("cmbItem"));
    // A material typed that is no entry: the material of that name; a name
    // of no material lists nothing.
    if (const QString name = run.text(QStringLiteral("cmbItem")); s.item == 0 && !name.isEmpty() && run.cn) {
        const QVariant id =
            run.cn->scalar(QStringLiteral("SELECT MIN(Id) FROM ItemMaster WHERE Name = ?"), {name}, &ok);
        if (!ok)
            return failed();
        s.item = id.isNull() ? -1 : id.toLongLong();
    }
    s.place = run.text(QStringLiteral("cmbPlace"));
    s.quantity = run.quantity(QuantityOption::PassQty);
    return s;
}

namespace {
// A statement's summary lines, made on the Detail's thread, are the window's
// (its rate edits read them) once the rows are shown.
bool keepingLines(const std::shared_ptr<SummaryRows>& lines, const ReportRun& run, ReportTable& out, QString* error,
                  bool (*build)(SummaryRows&, const ReportRun&, ReportTable&, QString*))
{
    auto made = std::make_shared<SummaryRows>();
    out.keepWhenShown(lines, made);
    return build(*made, run, out, error);
}
} // namespace

ReportDescription salesStatementDef(std::shared_ptr<SummaryRows> lines)
{
    ReportDescription s = statementBase(QStringLiteral("rptSalesStatement"), true);
    s.columns = {{QStringLiteral("Sr\nNo"), 540, GridAlign::CentreCentre},
                 {QStringLiteral("Date"), 1080, kLeft},
                 {QStringLiteral("Pass\nNo"), 840, kLeft},
                 {QStringLiteral("Vehicle\nNo"), 885, kLeft},
                 {QStringLiteral("Item\nName"), 945, kLeft},
                 {QStringLiteral("Sales\nQuantity"), 1215, kRight},
                 {QStringLiteral("Unit"), 585, kRight},
                 {QStringLiteral("Item\nRate"), 630, kRight, kYellow},
                 {QStringLiteral("Item\nAmount"), 900, kRight},
                 {QStringLiteral("Diff.\nQuantity"), 1320, kRight},
                 {QStringLiteral("Rate\n/Ton"), 555, kRight},
                 {QStringLiteral("Diff\nAmount"), 1080, kRight},
                 {QStringLiteral("Place"), 1080, kLeft}};
    s.build = [lines](const ReportRun& run, ReportTable& out, QString* error) {
        return keepingLines(lines, run, out, error, buildVertical);
    };
    // The quantity option shows the pass columns, the difference columns or both.
    s.columnsShown = [](const ReportRun& run) {
        const QuantityOption q = run.quantity(QuantityOption::PassQty);
        QHash<int, bool> shown;
        for (int c = VQty; c <= VAmount; ++c)
            shown.insert(c, q != QuantityOption::DiffQty);
        for (int c = VDiff; c <= VDiffAmount; ++c)
            shown.insert(c, q != QuantityOption::PassQty);
        return shown;
    };
    s.saveDesignOnClose = true;
    // The workbook is titled with the party line, the period under it.
    s.exportNameAsTitle = true;
    s.detailCaption = QStringLiteral("&Get Statement Detail");
    s.detailApart = true;
    s.noDrillColumns = {VDiffRate, VPlace};
    s.continueNote = false;
    // Print first builds the statement again for the paper, keeping the
    // design as it stands; a new design is shown by a new run.
    s.detailBeforePrint = true;
    s.afterFormat = ReportDescription::AfterFormat::RunAgain;
    // The headings show the period and party asked for, also when the party
    // is refused; leaving the party box narrows the material and site lists
    // to its party's weighings at once, and a new period checks its last day.
    s.headingsBeforeRefusal = true;
    s.partyLeave = ReportDescription::PartyLeave::RefillUnchecked;
    s.periodChecks = ReportDescription::PeriodChecks::ConnectionAndToDate;
    return s;
}

ReportDescription horizontalStatementDef(std::shared_ptr<SummaryRows> lines)
{
    ReportDescription s = statementBase(QStringLiteral("rptSalesStatementHorizantal"), false);
    s.caption = QStringLiteral("Sales Statement Horizantal");
    s.columns = horizontalColumns();
    // One heading line; the party goes to paper and workbook as a line of its own.
    s.headings = [](const ReportRun& run) { return Headings{QStringLiteral("Sales Statement from ") + run.periodText()}; };
    s.nameLabel = false;
    s.nameOnPaper = false;
    s.internetCheck = false;
    s.outputLines = [](const ReportRun& run, bool exporting) {
        const QString party = run.text(QStringLiteral("cmbParty"));
        if (exporting)
            return QStringList{QStringLiteral("Party Name ") + party};
        return party.isEmpty() ? QStringList{} : QStringList{QStringLiteral("Party :") + party};
    };
    s.build = [lines](const ReportRun& run, ReportTable& out, QString* error) {
        return keepingLines(lines, run, out, error, buildHorizontal);
    };
    s.designOnDetail = false;
    // Only the pass and the difference quantities; a party picked from the
    // list shows its statement at once.
    for (ControlDef& c : s.controls)
        if (c.name == QLatin1String("fraDiff"))
            c.hiddenChoices = {int(QuantityOption::Both)};
    s.filters[0].runsOnChoice = true;
    // Leaving the party box does nothing; a new period refills the lists
    // without asking anything.
    s.partyLeave = ReportDescription::PartyLeave::Nothing;
    s.periodChecks = ReportDescription::PeriodChecks::None;
    return s;
}

} // namespace reports
