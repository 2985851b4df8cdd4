/*
 * Lists the quantities of the ROYL entries by day, party and material and turns them into brass.
 * The database sums by codes and sorts by date and names; buildDatePartyMaterial then walks the
 * rows once and closes a material, a party or a day when the next row differs. Closing runs
 * inward: a day closes its last party, which closes its last material. This depends on the sort
 * order, and on closing a group before its variables take the new row's values.
 */
#include "DatePartySummary.h"

#include "OlderSummaryParts.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace reports {

namespace {

// Positions in a row's cells, in the order of s.columns in datePartyMaterialDef; the two have to
// change together.
enum DpCol { DpParty, DpMaterial, DpBrass, DpTon, DpUplack, DpTotalBrass, DpTotal };

// The divisor for tons and uplack alike: 10 tons give 2.5 brass.
const Decimal kTonsPerBrass = Decimal::fromInt(4);

// A zero or negative sum leaves the cell empty instead of showing a figure.
Cell aboveZero(const Decimal& v, CellFormat f) { return v > Decimal() ? Cell{f, v.raw(), {}} : Cell{}; }

// The sums of a material, of a party or of a day.
struct Brass {
    Decimal brass, tons, uplack;
    // brass is already converted when it gets here, the other two are not. With 1.5 brass, 10 tons
    // and 2 uplack the total is 1.5 + 2.5 + 0.5 = 4.5.
    Decimal total() const { return brass + tons / kTonsPerBrass + uplack / kTonsPerBrass; }
    bool any() const { return !(brass + tons + uplack).isZero(); }
};

} // namespace

// The query leaves out entries whose tons and uplack do not add up to more than zero, and its
// inner joins drop sums whose party or material has no master row. A material can come back in
// several rows, split by rateper or by code, and these are added together again here.
bool buildDatePartyMaterial(const ReportRun& run, ReportTable& out, QString* error)
{
    Connection& cn = *run.cn;
    SqlCond where = SqlCond(QStringLiteral("c.dbc = 'ROYL'")) && oldersum::periodOf(run, QStringLiteral("c"));
    // A key of 0 adds no condition, and the report then covers all parties.
    if (const qint64 party = run.key(QStringLiteral("cmbParty")))
        where = where && SqlCond(QStringLiteral("c.Pcode = ?"), {party});
    // Summed by the codes first, then named: a material's kind comes with
    // its rows (1 special, anything else semi); parties and materials that
    // share a name come next to each other and are taken as one.
    const QString sql =
        QStringLiteral("SELECT g.Date, a.pname, b.iname, g.rateper, g.tons, g.uplack, b.spsmi FROM "
                       "(SELECT c.Date, c.Pcode, c.Icode, c.rateper, SUM(c.tqty) AS tons, SUM(c.uqty) AS uplack "
                       "FROM royal c WHERE ")
        + where.sql + QStringLiteral(" AND COALESCE(c.tqty, 0) + COALESCE(c.uqty, 0) > 0")
        + oldersum::salesOnly(run, QStringLiteral("c"))
        + QStringLiteral(" GROUP BY c.Date, c.Pcode, c.Icode, c.rateper) g "
                         "JOIN pmast a ON a.pcode = g.Pcode JOIN imast b ON b.icode = g.Icode "
                         "ORDER BY g.Date, ")
        + QStringList{cn.dialect().textOrder(QStringLiteral("a.pname")),
                      cn.dialect().textOrder(QStringLiteral("b.iname")),
                      cn.dialect().textOrder(QStringLiteral("g.rateper")), QStringLiteral("g.Pcode, g.Icode")}
              .join(QStringLiteral(", "));

    QDate day;
    QString party, material;
    // dayHeading and partyPending hold back the date heading and the party's name until a material
    // has something to show, so neither appears over nothing.
    bool started = false, dayHeading = false, partyPending = true, special = false;
    Brass ofMaterial, ofDay;
    Decimal partyTotal, daySpecial, daySemi;

    const auto closeMaterial = [&] {
        // A material that sums to zero adds no row and leaves the party and day sums alone.
        if (!ofMaterial.any())
            return;
        if (!dayHeading) {
            ReportRow& h = out.add(RowKind::Heading);
            h.cells[DpParty] = Cell::of(QStringLiteral("Date : ") + FormatDate(day));
            h.styles.push_back({DpParty, colours::red(), {}, true});
            dayHeading = true;
        }
        ReportRow& r = out.add();
        if (partyPending)
            r.cells[DpParty] = Cell::of(party);
        partyPending = false;
        r.cells[DpMaterial] = Cell::of(material);
        r.cells[DpBrass] = aboveZero(ofMaterial.brass, CellFormat::Tons);
        r.cells[DpTon] = aboveZero(ofMaterial.tons, CellFormat::Tons);
        r.cells[DpUplack] = aboveZero(ofMaterial.uplack, CellFormat::Money);
        // One figure serves the row, the party's sum and the day's special or semi sum.
        const Decimal total = ofMaterial.total();
        r.cells[DpTotalBrass] = Cell::tons(total);
        partyTotal += total;
        (special ? daySpecial : daySemi) += total;
        ofDay.brass += ofMaterial.brass;
        ofDay.tons += ofMaterial.tons;
        ofDay.uplack += ofMaterial.uplack;
    };
    const auto closeParty = [&] {
        // Has to come first: it adds the last material's share to partyTotal and its row to out,
        // so that out.last() below is the party's last listed material, where the party's sum
        // belongs.
        closeMaterial();
        if (partyTotal > Decimal()) {
            ReportRow& last = out.last();
            last.cells[DpTotal] = Cell::tons(partyTotal);
            last.styles.push_back({DpTotal, {}, {}, true});
        }
    };
    const auto closeDay = [&] {
        closeParty();
        if (!ofDay.any())
            return;
        ReportRow& t = out.total(DpParty, QStringLiteral("Date Wise Total"), colours::blue(), false);
        t.cells[DpBrass] = Cell::tons(ofDay.brass);
        t.cells[DpTon] = Cell::tons(ofDay.tons);
        t.cells[DpUplack] = Cell::tons(ofDay.uplack);
        t.cells[DpTotalBrass] = Cell::tons(ofDay.total());
        ReportRow& sp = out.add();
        sp.colour = colours::blue();
        sp.cells[DpParty] = Cell::of(QStringLiteral("Date Wise Sp. Material Brass"));
        // In this row and the next the material column carries a brass figure, beside its label.
        sp.cells[DpMaterial] = Cell::tons(daySpecial);
        ReportRow& semi = out.total(DpParty, QStringLiteral("Date Wise Semi Material Brass"), colours::blue(), false);
        semi.cells[DpMaterial] = Cell::tons(daySemi);
    };

    // The bound values come from where alone, so the text that salesOnly adds must hold no
    // question marks of its own.
    const bool read = cn.forEachRow(sql, where.values, [&](const QSqlQuery& q) {
        const QDate d = DateFromDb(q.value(0));
        const QString p = q.value(1).toString();
        const QString m = q.value(2).toString();
        // A new day also counts as a new party, so a party that sold on both days gets its name
        // and its sum afresh under each date.
        const bool newDay = !started || d != day;
        const bool newParty = newDay || p != party;
        // The old group is closed while day, party, material and special still describe it; the
        // blocks below then overwrite them. One call is enough, since the wider closing includes
        // the narrower ones.
        if (started && (newParty || m != material)) {
            if (newDay)
                closeDay();
            else if (newParty)
                closeParty();
            else
                closeMaterial();
        }
        if (newDay) {
            day = d;
            ofDay = {};
            daySpecial = daySemi = Decimal();
            dayHeading = false;
            run.progressAt(d);
        }
        if (newParty) {
            party = p;
            partyTotal = Decimal();
            partyPending = true;
        }
        if (!started || newParty || m != material) {
            material = m;
            ofMaterial = {};
            // Taken from the material's first row and kept for the rows added to it.
            special = q.value(6).toString().trimmed().toInt() == 1;
        }
        started = true;
        const Decimal tons = Decimal::fromVariant(q.value(4));
        // A rateper of T, in either letter case, keeps the quantity in tons; anything else
        // converts it at once. So 6 tons go into tons as 6 in the first case and into brass as 1.5
        // in the second.
        if (q.value(3).toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0)
            ofMaterial.tons += tons;
        else
            ofMaterial.brass += tons / kTonsPerBrass;
        ofMaterial.uplack += Decimal::fromVariant(q.value(5));
        return true;
    });
    if (!read)
        return oldersum::readFailed(cn, error);
    // No row follows the last group, so the loop has not closed it. When nothing was read there is
    // no day to close and the report stays empty.
    if (started)
        closeDay();
    return true;
}

ReportDescription datePartyMaterialDef()
{
    ReportDescription s;
    s.key = QStringLiteral("rptDatePartyMaterialSum");
    s.caption = QStringLiteral("Date,Party and Material Wise Summary");
    s.book = QStringLiteral("ROYL");
    s.columns = {{QStringLiteral("Party Name"), 3000, GridAlign::General},
                 {QStringLiteral("Material"), 1995, GridAlign::LeftCentre},
                 {QStringLiteral("Brass"), 1095, GridAlign::RightCentre},
                 {QStringLiteral("Ton"), 1095, GridAlign::RightCentre},
                 {QStringLiteral("Uplack"), 1095, GridAlign::RightCentre},
                 {QStringLiteral("Total Brass"), 1095, GridAlign::RightCentre},
                 {QStringLiteral("Total"), 1200, GridAlign::RightCentre}};
    s.filters = {FilterDef{
        QStringLiteral("cmbParty"), QStringLiteral("Party"), {}, oldersum::partyKey(), [](const FillScope& f) {
            return SqlCond(QStringLiteral("SELECT pname, pcode FROM pmast ORDER BY %1, pcode")
                               .arg(f.dialect().textOrder(QStringLiteral("pname"))));
        }}};
    s.internetCheck = false;
    s.sizeColumns = false;
    s.gridKeys = false;
    s.datesCheckedOnLeave = true;
    s.keyPrint = {QStringLiteral("Date,Party and Material Wise Summary"), 10, 10};
    s.headings = [](const ReportRun& run) {
        return Headings{QStringLiteral("Date,Party and Material Wise Summary from Date ") + run.periodText(), {}};
    };
    s.refuse = [](const ReportRun& run) -> std::optional<ReportDescription::Refusal> {
        // An empty box is let through as all parties, while text that was typed without choosing a
        // party is refused.
        if (run.text(QStringLiteral("cmbParty")).isEmpty() || run.chose(QStringLiteral("cmbParty")))
            return std::nullopt;
        return ReportDescription::Refusal{QStringLiteral("Select valid party"), Ui::Icon::Exclamation,
                                          QStringLiteral("Validation"), QStringLiteral("cmbParty")};
    };
    s.build = buildDatePartyMaterial;
    return s;
}

} // namespace reports
