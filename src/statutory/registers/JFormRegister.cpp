/*
 * Lists royalty passes or delivery challans, one row each, through a single builder whose book
 * argument picks the rows and the filter column. The description made here carries that builder
 * together with the columns, filters, headings and export, and hands the book to each by capture.
 * The builder reads the party and material names first, then streams the passes by day while
 * adding up their tons. The columns are addressed by the enum's positions, so the enum and the
 * description's column list must keep the same order.
 */
#include "JFormRegister.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"
#include "reports/framework/ReportControls.h"
#include "statutory/sheets/JFormWorkbook.h"
#include "weighbridge/challan/ChallanRules.h"

#include <QLocale>
#include <QSqlQuery>

namespace statutory {

using namespace reports;

namespace {

// These names tie the description to the run: a box is defined under one here and its choice is
// read back under the same one in the builder.
const QString kQuarry = QStringLiteral("cmbMcode");
const QString kPlant = QStringLiteral("cmbPlant");
const QString kMaterial = QStringLiteral("chkRate");
enum { ColDate, ColParty, ColCrude, ColPass, ColVehicle, ColTons, ColPlace, ColPrice, ColRemarks };

// The month is in English whatever the machine's locale.
QString monthName(const QDate& d) { return QLocale(QLocale::English).monthName(d.month()); }

} // namespace

QString jFormTitle() { return QStringLiteral("`Form J' PART - 2"); }

bool withinOneMonth(const QDate& from, const QDate& to)
{
    // The year is compared too: April of one year to April of the next is not one month, though
    // the month numbers agree.
    return from.year() == to.year() && from.month() == to.month();
}

bool buildJForm(JFormBook book, const ReportRun& run, ReportTable& out, QString* error)
{
    Connection& cn = *run.cn;
    const bool inward = book == JFormBook::Inward;
    // In the order of the placeholders: book, first day, last day. The quarry or plant, when there
    // is one, is appended last, as its condition is.
    QVariantList values{inward ? QStringLiteral("ROYL") : QStringLiteral("RCHL"), DateToDb(run.from), DateToDb(run.to)};
    // The parties' and materials' names read once, not joined to each pass.
    KeyedNames parties, materials;
    // The second read is not tried when the first fails, so the connection's error text is still
    // that of the failing query.
    const bool named = parties.read(cn, QStringLiteral("SELECT Id, Name FROM PartyMaster"))
                       && materials.read(cn, QStringLiteral("SELECT Id, Name FROM ItemMaster"));
    if (!named) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    parties.keptBy(out);
    materials.keptBy(out);
    QString sql = QStringLiteral("SELECT c.Id, c.Date, c.PartyMid, c.Imid, c.PassNo, c.VehicalNo, c.PassTon, c.Place "
                                 "FROM RoyaltyPass c WHERE c.PassTon > 0 AND c.dbc = ? AND c.Date BETWEEN ? AND ?");
    // A key of 0 adds no condition, and the register then covers the passes of all quarries or
    // plants. The inward book is narrowed by MMid, the outward one by PlantMid.
    if (const qint64 id = run.key(inward ? kQuarry : kPlant)) {
        sql += inward ? QStringLiteral(" AND c.MMid = ?") : QStringLiteral(" AND c.PlantMid = ?");
        values << id;
    }
    // By day alone: each day's passes are handed on in the numbers' order,
    // so the index on (dbc, Date, PassNo) gives them without a sort.
    sql += QStringLiteral(" ORDER BY c.Date");

    const bool material = run.flag(kMaterial);
    Decimal total;
    bool any = false;
    DateRun dates([](const QDate& d) { return d.toString(QStringLiteral("dd-MMM-yyyy")); });
    KeptRun days(out);
    // A day's passes in the numbers' order.
    const bool read = cn.forEachRowByNumberBeside(sql, values, {1, 4, 0}, [&](const Connection::HeldValues& q) {
        // Positions in q follow the select list: 0 Id, 1 Date, 2 party, 3 material, 4 pass number,
        // 5 vehicle, 6 tons, 7 place. The {1, 4, 0} above uses the same positions, so a change to
        // the select list must be carried to both.
        const Decimal tons = Decimal::fromVariant(q.value(6));
        ReportRow& r = out.detail(q.value(0).toLongLong());
        dates.read(q.value(1));
        r.cells[ColDate] = days.cell(dates.text());
        r.cells[ColParty] = parties.cell(q.value(2));
        // Unless the material names are asked for, each row shows the one fixed word, whatever its
        // material.
        r.cells[ColCrude] = material ? materials.cell(q.value(3)) : Cell::of(QStringLiteral("Blacktrap"));
        r.cells[ColPass] = textCell(q.value(4));
        r.cells[ColVehicle] = textCell(q.value(5));
        r.cells[ColTons] = Cell::tons(tons);
        r.cells[ColPlace] = textCell(q.value(7));
        if (inward)
            r.cells[ColPrice] = Cell::of(QStringLiteral("0.00"));
        total += tons;
        any = true;
        return true;
    });
    if (!read) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    // A period without passes gets no total row, so the table stays empty rather than showing a
    // zero.
    if (any)
        out.total(ColTons, QString(), colours::blue(), false).cells[ColTons] = Cell::tons(total);
    return true;
}

ReportDescription jFormDef(JFormBook book)
{
    const bool inward = book == JFormBook::Inward;
    const int L = GridAlign::LeftCentre, R = GridAlign::RightCentre;
    ReportDescription s;
    s.key = inward ? QStringLiteral("rptOutwardProduction") : QStringLiteral("rptOutwardChallan");
    // The key and the captions differ by book, while the column list below serves both and must
    // match the enum in order and number.
    s.caption = inward ? QStringLiteral("Khaniz Avak Patrak-Production") : QStringLiteral("Form J Javak Patrak");
    s.book = inward ? QStringLiteral("ROYL") : QStringLiteral("RCHL");
    s.columns = {{QStringLiteral("Date"), 1200, L},        {QStringLiteral("Name of Consignee"), 2400, L},
                 {QStringLiteral("Crude Processed"), 1500, L}, {QStringLiteral("R.No."), 900, L},
                 {QStringLiteral("Vehicle No."), 1300, L}, {QStringLiteral("Quantity"), 1100, R},
                 {QStringLiteral("Destination"), 1500, L}, {QStringLiteral("Sales Price"), 1100, R},
                 {QStringLiteral("Remarks"), 1200, L}};
    if (inward) {
        // The second column of the query, id, is the key that the builder compares with MMid; the
        // id after the name in the ordering settles equal names.
        FilterDef quarry{kQuarry, QStringLiteral("Quarry"), {}, QStringLiteral("id"), [](const FillScope& f) {
                             return SqlCond(QStringLiteral("SELECT name, id FROM MinesMaster ORDER BY %1, id")
                                                .arg(f.dialect().textOrder(QStringLiteral("name"))));
                         }};
        quarry.emptyNote = QStringLiteral("Empty Quarry Name not Allowed !!!");
        quarry.emptyNoteTitle = QStringLiteral("Enter Quarry Name");
        s.filters = {quarry};
    } else {
        // Plants are the parties marked IsPlant; the Id chosen here is what the builder compares
        // with PlantMid.
        s.filters = {{kPlant, QStringLiteral("Plant Name :"), {}, QStringLiteral("Id"), [](const FillScope& f) {
                          return SqlCond(
                              QStringLiteral("SELECT Name, Id FROM PartyMaster WHERE IsPlant = 1 ORDER BY %1, Id")
                                  .arg(f.dialect().textOrder(QStringLiteral("Name"))));
                      }}};
        // The challan type and the DC application number of the form; the
        // register lists every challan of the plant whatever they say.
        FilterDef type;
        type.name = QStringLiteral("cmbChlnType");
        type.label = QStringLiteral("Challan Type :");
        type.entries = {QStringLiteral("MANUAL CHALLAN"), QStringLiteral("ON LINE CHALLAN")};
        type.completes = false;
        FilterDef application;
        application.name = QStringLiteral("cmbDcAppNo");
        application.label = QStringLiteral("DC Application No :");
        application.entries = challan::districtNames();
        s.filters << type << application;
    }
    // Where the form's rates would come from: the register lists no rate,
    // so the choice changes nothing of it.
    ControlDef rates;
    rates.kind = ControlDef::Kind::Options;
    rates.name = QStringLiteral("fraRate");
    rates.choices = {{QStringLiteral("optItem"), QStringLiteral("Rate From Item Master")},
                     {QStringLiteral("optParty"), QStringLiteral("Rate From Party Wise")}};
    // Counts from 0, so the item master's choice is the one set at first.
    rates.initial = 0;
    s.controls = {checkBox(kMaterial, QStringLiteral("Display Material Name"), false), rates};
    s.internetCheck = false;
    s.drillCode = s.book;
    // For the inward book, 1 to 30 April reads "For the Month April", while 15 March to 14 April
    // is given as a period. The outward book leaves the first heading empty and puts its dates in
    // the second.
    s.headings = [inward](const ReportRun& run) {
        if (inward)
            return Headings{jFormTitle(), withinOneMonth(run.from, run.to)
                                              ? QStringLiteral("For the Month ") + monthName(run.from)
                                              : QStringLiteral("For the Period ") + run.periodText()};
        return Headings{QString(), QStringLiteral("Date Wise Material Outward From ") + FormatDate(run.from)
                                       + QStringLiteral(" To ") + FormatDate(run.to)};
    };
    // Copied by value because the build function outlives this call and needs the plain nine
    // columns at each run; adding to a kept list instead would grow it by two every time.
    const QList<Column> designed = s.columns;
    s.build = [book, designed](const ReportRun& run, ReportTable& out, QString* error) {
        // The outward register takes two blank columns at the right, except
        // in supervisor mode.
        if (book == JFormBook::Outward && !run.supervisor)
            out.setMadeColumns(designed + QList<Column>{{QString(), 600, GridAlign::LeftCentre}, {QString(), 600, GridAlign::LeftCentre}});
        return buildJForm(book, run, out, error);
    };
    s.exportAction = [book](ReportWindow& w) { exportJForm(book, w); };
    // The inward register takes a new column design at its next Detail.
    if (inward)
        s.afterFormat = ReportDescription::AfterFormat::Nothing;
    return s;
}

} // namespace statutory
