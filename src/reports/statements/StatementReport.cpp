/*
 * Describes the weighbridge statement and fills its table from RoyaltyPass. statementDef bundles
 * the columns, filters and headings with a build function that carries its StatementSource. On a
 * run, buildStatement turns the filters into one condition, reads the master names, then streams
 * the weighings into rows and adds up their weights. The Col values index the cells of a row, so
 * they must keep the order of statementColumns. The filter names are shared as well:
 * buildStatement asks the run for them by the same texts.
 */
#include "StatementReport.h"

#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "reports/framework/FilterLists.h"
#include "reports/framework/ReportBuilders.h"

#include <QSqlError>
#include <QSqlQuery>

namespace reports {

namespace {

enum Col {
    ColDate, ColTruck, ColGross, ColTare, ColNet, ColTareTime, ColTareDate, ColGrossTime, ColGrossDate, ColParty,
    ColItem, ColPlace, ColPass, ColSsp, ColSlip, ColMine, ColDriver
};

QString cellText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// A value that is no valid date is shown as its raw text rather than lost, and a null as an empty
// cell.
QString dateCell(const QVariant& v)
{
    const QDate d = DateFromDb(v);
    return d.isValid() ? FormatDate(d) : cellText(v);
}

// The dates of a column come in runs: each is read and formatted once, its
// text kept by the table the rows go to.
class DateColumn {
public:
    explicit DateColumn(ReportTable& out) : m_texts(out) {}
    Cell cell(const QVariant& v)
    {
        const QString raw = v.isNull() ? QString() : v.toString();
        // Only the previous value is remembered: three rows of one day format it once, but a day
        // that comes back later is formatted again. m_read lets the first call through even for a
        // null, whose empty text equals the initial m_raw.
        if (raw != m_raw || !m_read) {
            m_read = true;
            m_raw = raw;
            m_cell = m_texts.cell(dateCell(v));
        }
        return m_cell;
    }

private:
    bool m_read = false;
    QString m_raw;
    Cell m_cell;
    KeptRun m_texts;
};

// The weights are read as kilograms: 12340 becomes 12.34 tons.
const Decimal kKgPerTon = 1000;

} // namespace

QList<Column> statementColumns()
{
    const int L = GridAlign::LeftCentre, R = GridAlign::RightCentre;
    return {{QStringLiteral("Date"), 1095, L},
            {QStringLiteral("Truck\nNo"), 1140, L},
            {QStringLiteral("Gross Wt.\n(Ton)"), 1020, R},
            {QStringLiteral("Tare Wt.\n(Ton)"), 930, R},
            {QStringLiteral("Net Wt.\n(Ton)"), 1020, R},
            {QStringLiteral("Tate Wt\nTime"), 810, L},
            {QStringLiteral("Tate Wt\nDate"), 1035, L},
            {QStringLiteral("Gross Wt\nTime"), 960, L},
            {QStringLiteral("Gross Wt\nDate"), 900, L},
            {QStringLiteral("Party"), 1185, L},
            {QStringLiteral("Material"), 795, L},
            {QStringLiteral("Place"), 1395, L},
            {QStringLiteral("D.C. No"), 840, L},
            {QStringLiteral("SSP\nNo"), 1080, L},
            {QStringLiteral("Weight\nSlip No"), 1080, L},
            {QStringLiteral("Mines Name"), 1080, L},
            {QStringLiteral("Driver Name"), 1080, GridAlign::General}};
}

QList<FilterDef> statementFilters(const StatementSource& src)
{
    // The local copy's masters are keyed by their codes.
    UsedEntries parties{QStringLiteral("PartyMaster"), QStringLiteral("PartyMid")};
    UsedEntries items{QStringLiteral("ItemMaster"), QStringLiteral("Imid")};
    // Only the masters' key and name columns differ. The weighings carry PartyMid and Imid in both
    // databases, so buildStatement can use the same conditions for either.
    if (src.local) {
        parties.nameColumn = QStringLiteral("Pname");
        parties.masterKey = QStringLiteral("Pcode");
        items.nameColumn = QStringLiteral("Iname");
        items.masterKey = QStringLiteral("Icode");
    }
    FilterDef party{QStringLiteral("cmbParty"), QStringLiteral("Party Name :"), {}, QStringLiteral("PartyMid"),
                     usedEntries(parties)};
    FilterDef item{QStringLiteral("cmbIcode"), QStringLiteral("Material :"), {}, QStringLiteral("Imid"), usedEntries(items)};
    FilterDef mine{QStringLiteral("cmbMcode"), QStringLiteral("Mines Name :"), QStringLiteral("lblMcode"),
                    QStringLiteral("MMid"), usedEntries({QStringLiteral("MinesMaster"), QStringLiteral("MMid")})};
    // buildStatement leaves out the mine condition for this same book, so a key left in the hidden
    // box cannot narrow the rows.
    mine.hiddenForBook = QStringLiteral("ROYL");
    // No key column here: the truck is matched by its text.
    FilterDef truck{QStringLiteral("cmbTruckNo"), QStringLiteral("Truck No :"), {}, {}, usedTexts(QStringLiteral("VehicalNo"))};
    truck.code = true;
    return {party, item, mine, truck};
}

bool buildStatement(const StatementSource& src, const ReportRun& run, ReportTable& out, QString* error)
{
    Connection& cn = *run.cn;
    const Dialect& d = cn.dialect();
    // The offline weighings of the local database carry no year.
    SqlCond where(src.local ? QStringLiteral("COALESCE(a.YearId, '') IN (?, '')") : QStringLiteral("a.YearId = ?"),
                  {run.yearCode});
    where.sql += QStringLiteral(" AND a.NetWeight > 0 AND a.dbc = ? AND a.Date BETWEEN ? AND ?");
    where.values << run.book << DateToDb(run.from) << DateToDb(run.to);
    // Values are bound by position, so each condition holds one ? and is added together with its
    // value.
    auto add = [&where](const QString& sql, const QVariant& v) {
        where.sql += QStringLiteral(" AND ") + sql;
        where.values << v;
    };
    // Key 0 means nothing is chosen, and no condition is added.
    if (const qint64 party = run.key(QStringLiteral("cmbParty")))
        add(QStringLiteral("a.PartyMid = ?"), party);
    if (const qint64 item = run.key(QStringLiteral("cmbIcode")))
        add(QStringLiteral("a.Imid = ?"), item);
    if (const qint64 mine = run.key(QStringLiteral("cmbMcode")); mine && run.book != QLatin1String("ROYL"))
        add(QStringLiteral("a.MMid = ?"), mine);
    // The truck of the box and the ticked trucks are joined by AND: with both given, a weighing
    // must meet both. Either one adds no condition when empty.
    if (const QString truck = run.text(QStringLiteral("cmbTruckNo")); !truck.isEmpty())
        add(d.ciEquals(QStringLiteral("a.VehicalNo")), truck);
    // The trucks ticked in the truck list, when any is.
    if (const QVariantList trucks = run.ticked(QStringLiteral("chkTruck")); !trucks.isEmpty()) {
        where.sql += QStringLiteral(" AND a.VehicalNo IN (") + QStringList(trucks.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                     + QLatin1Char(')');
        where.values << trucks;
    }

    // The weighings carry their masters' keys, named from the masters read
    // once (the local copies keyed by their codes). By day alone: each day's
    // weighings are handed on in the numbers' order of their serials, so
    // the index on (dbc, Date, PassNo) gives them without a sort.
    KeyedNames parties, items, mines;
    // The && stops at the first read that fails, so the error text is taken right after it. Mines
    // are keyed by Id in both databases.
    const bool named = parties.read(cn, src.local ? QStringLiteral("SELECT Pcode, Pname FROM PartyMaster")
                                                  : QStringLiteral("SELECT Id, Name FROM PartyMaster"))
                       && items.read(cn, src.local ? QStringLiteral("SELECT Icode, Iname FROM ItemMaster")
                                                   : QStringLiteral("SELECT Id, Name FROM ItemMaster"))
                       && mines.read(cn, QStringLiteral("SELECT Id, Name FROM MinesMaster"));
    if (!named) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    parties.keptBy(out);
    items.keptBy(out);
    mines.keptBy(out);
    // The fields are read by position below, from 0 for SSPNo to 16 for Place, so one added in the
    // middle shifts the numbers after it. The {1, 3, 2} of the read are such positions too: Date,
    // srno and Id.
    const QString sql =
        QStringLiteral("SELECT a.SSPNo, a.Date, a.Id, a.srno, a.VehicalNo, a.GrossWeight, a.TareWeight, "
                       "a.NetWeight, a.twDate, a.twtime, a.Gwtime, a.gwdate, a.PartyMid, a.Imid, "
                       "a.PassNo, a.MMid, a.Place FROM RoyaltyPass a WHERE ")
        + where.sql + QStringLiteral(" ORDER BY a.Date");
    qint64 trips = 0;
    Decimal gross, tare, net;
    // One for each date column: a shared one would see the three dates of a weighing in turn and
    // lose the runs it relies on.
    DateColumn days(out), tareDays(out), grossDays(out);
    // A long period's weighings: streamed, never held whole besides the rows made.
    // A day's weighings in the numbers' order of their serials.
    const bool read = cn.forEachRowByNumberBeside(sql, where.values, {1, 3, 2}, [&](const Connection::HeldValues& q) {
        const Decimal g = Decimal::fromVariant(q.value(5)) / kKgPerTon, t = Decimal::fromVariant(q.value(6)) / kKgPerTon,
                      n = Decimal::fromVariant(q.value(7)) / kKgPerTon;
        gross += g;
        tare += t;
        net += n;
        ++trips;
        ReportRow& r = out.detail(q.value(2).toLongLong());
        // The two arrays pair up by index: twtime goes to ColTareTime, srno to ColSlip. A new
        // field must be added to both, as the loop counts textCols alone.
        const QVariant texts[] = {q.value(9), q.value(10), q.value(16), q.value(14), q.value(0), q.value(3)};
        const int textCols[] = {ColTareTime, ColGrossTime, ColPlace, ColPass, ColSsp, ColSlip};
        for (size_t i = 0; i < std::size(textCols); ++i)
            r.cells[size_t(textCols[i])] = Cell::of(cellText(texts[i]));
        r.cells[ColParty] = parties.cell(q.value(12));
        r.cells[ColItem] = items.cell(q.value(13));
        r.cells[ColMine] = mines.cell(q.value(15));
        r.cells[ColDate] = days.cell(q.value(1));
        r.cells[ColTruck] = Cell::of(cellText(q.value(4)));
        r.cells[ColGross] = Cell::tons(g);
        r.cells[ColTare] = Cell::tons(t);
        r.cells[ColNet] = Cell::tons(n);
        r.cells[ColTareDate] = tareDays.cell(q.value(8));
        r.cells[ColGrossDate] = grossDays.cell(q.value(11));
        return true;
    });
    // A read that breaks off midway leaves the rows made so far in out; only the false result
    // tells that they are incomplete.
    if (!read) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    // A period without weighings gets no trip row and still succeeds. With 12 weighings the date
    // column reads "12 Trip".
    if (!(gross + tare + net).isZero()) {
        ReportRow& r = out.total(ColDate, Format(trips, u"####0") + QStringLiteral(" Trip"), colours::blue(), false);
        r.cells[ColGross] = Cell::tons(gross);
        r.cells[ColTare] = Cell::tons(tare);
        r.cells[ColNet] = Cell::tons(net);
    }
    return true;
}

ReportDescription statementDef(const QString& key, const StatementSource& src)
{
    ReportDescription s;
    s.key = key;
    s.caption = QStringLiteral("Daily Report");
    s.book = QStringLiteral("RCHL");
    s.columns = statementColumns();
    s.filters = statementFilters(src);
    s.controls = {truckList()};
    s.formatKey = true;
    s.localData = src.local;
    s.periodHeadingSizes = true;
    s.internetCheck = false;
    s.sizeColumns = false;
    s.headingLabels = true;
    s.headings = [](const ReportRun& run) {
        return Headings{QStringLiteral("Weight Bridge D.C. Report"), QStringLiteral("Report Form ") + run.periodText()};
    };
    // src is captured by value, since the function runs after statementDef has returned and its
    // reference may be gone.
    s.build = [src](const ReportRun& run, ReportTable& out, QString* error) { return buildStatement(src, run, out, error); };
    return s;
}

} // namespace reports
