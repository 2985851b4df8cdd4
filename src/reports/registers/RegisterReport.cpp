#include "RegisterReport.h"

#include "reports/framework/FilterLists.h"
#include "reports/framework/ReportBuilders.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace reports {

namespace {

enum Col { ColSr, ColSlip, ColDate, ColPass, ColVehicle, ColParty, ColSite, ColItem, ColNet, ColPassTon, ColDiff, ColUnit };

QString ident(const Connection& cn, const QString& alias, const char* column)
{
    return alias + QLatin1Char('.') + cn.dialect().ident(QLatin1String(column));
}

// The book and period, the year when asked, the filters as chosen and the
// quantity option, all on one alias of RoyaltyPass.
SqlCond conditions(const Connection& cn, const QString& a, const RegisterBook& book, const ReportRun& run)
{
    const Dialect& d = cn.dialect();
    SqlCond c(QStringLiteral("%1 = ? AND %2 = ? AND %3 BETWEEN ? AND ?")
                  .arg(ident(cn, a, "YearId"), ident(cn, a, "dbc"), ident(cn, a, "Date")),
              {run.yearCode, book.dbc, DateToDb(run.from), DateToDb(run.to)});
    auto add = [&c](const QString& sql, const QVariant& v) {
        c.sql += QStringLiteral(" AND ") + sql;
        c.values << v;
    };
    if (const QString site = run.text(QStringLiteral("cmbPlace")); !site.isEmpty())
        add(d.ciEquals(ident(cn, a, "Place")), site);
    if (const qint64 party = run.key(QStringLiteral("cmbParty")))
        add(ident(cn, a, "PartyMid") + QStringLiteral(" = ?"), party);
    if (const qint64 plant = run.key(QStringLiteral("cmbMcode")))
        add(a + QLatin1Char('.') + book.siteColumn + QStringLiteral(" = ?"), plant);
    if (const qint64 item = run.key(QStringLiteral("cmbIcode")))
        add(ident(cn, a, "Imid") + QStringLiteral(" = ?"), item);
    if (const QString vehicle = run.text(QStringLiteral("cmbTrNo")); !vehicle.isEmpty())
        add(d.ciEquals(ident(cn, a, "VehicalNo")), vehicle);
    const QuantityOption quantity = run.quantity();
    if (quantity == QuantityOption::PassQty)
        c.sql += QStringLiteral(" AND ") + d.numAboveZero(ident(cn, a, "PassNo"));
    else if (quantity == QuantityOption::DiffQty)
        c.sql += QStringLiteral(" AND COALESCE(%1, 0) > 0").arg(ident(cn, a, "DifferenceTon"));
    return c;
}

const QList<int> kSummed{ColNet, ColPassTon, ColDiff};

// A total's sums: net, pass and difference.
bool netOrPass(const Sums& s) { return !(s[0] + s[1]).isZero(); }
bool anyOfThree(const Sums& s) { return !(s[0] + s[1] + s[2]).isZero(); }

using Three = std::array<Decimal, 3>; // net, pass and difference

// A summary row: the names, the three sums and the unit.
void summaryRow(ReportRow& r, const Three& sums, const QVariant& party, const QVariant& item, const QVariant& unit)
{
    r.cells[ColParty] = textCell(party);
    r.cells[ColItem] = textCell(item);
    r.cells[ColNet] = Cell::tons(sums[0]);
    r.cells[ColPassTon] = Cell::tons(sums[1]);
    r.cells[ColDiff] = Cell::tons(sums[2]);
    r.cells[ColUnit] = textCell(unit);
}

// The summaries' sums, taken from the register's rows as they are read (the
// period is read once): by party and material key, then put in the order of
// the masters' names as the database sorts them, the entries of one name
// together (as a grouping by name does).
class SummarySums {
public:
    // The row's names and three tons are taken from its cells, read once.
    void add(qint64 party, qint64 item, const ReportRow& row)
    {
        Entry& e = m_byKeys[{party, item}];
        if (!e.seen) {
            e.seen = true;
            e.party = nameOf(row.cells[ColParty]);
            e.item = nameOf(row.cells[ColItem]);
            e.unit = row.cells[ColUnit].isEmpty() ? QString() : row.cells[ColUnit].toString();
        }
        for (int i = 0; i < 3; ++i)
            e.sums[size_t(i)] += row.cells[size_t(kSummed[i])].value();
    }

    struct Group {
        QVariant party, item, unit;
        Three sums;
        bool filled = false;
    };
    // The sums by party, material and unit (byParty) or by material and
    // unit, in the order of the names.
    bool groups(Connection& cn, bool byParty, std::vector<Group>* out, QString* error) const
    {
        // Each master's names are read once, by the first summary that
        // needs them.
        if ((byParty && !ranks(cn, QStringLiteral("PartyMaster"), &m_partyRank))
            || !ranks(cn, QStringLiteral("ItemMaster"), &m_itemRank)) {
            if (error)
                *error = cn.errorText();
            return false;
        }
        const QHash<qint64, int> none;
        const QHash<qint64, int>& partyRank = byParty ? *m_partyRank : none;
        const QHash<qint64, int>& itemRank = *m_itemRank;
        // A key not in its master has no name and comes first, as an empty name.
        std::map<std::tuple<int, int, QString, int, int>, Group> merged;
        for (const auto& [keys, e] : m_byKeys) {
            const int p = byParty ? partyRank.value(keys.first, 0) : 0;
            const int i = itemRank.value(keys.second, 0);
            Group& g = merged[{p, i, e.unit.toString(), byParty && !e.party.isNull() ? 1 : 0, e.item.isNull() ? 0 : 1}];
            if (!g.filled) {
                g.filled = true;
                g.party = byParty ? e.party : QVariant();
                g.item = e.item;
                g.unit = e.unit;
            }
            for (int k = 0; k < 3; ++k)
                g.sums[size_t(k)] += e.sums[size_t(k)];
        }
        out->clear();
        for (auto& [k, g] : merged)
            out->push_back(std::move(g));
        return true;
    }

private:
    // A name as a join gives it: none where the master gave none.
    static QVariant nameOf(const Cell& c) { return c.isEmpty() ? QVariant() : QVariant(c.toString()); }

    struct Entry {
        bool seen = false;
        QVariant party, item, unit;
        Three sums;
    };
    // Each key's place among the master's names (1 on), one place per name;
    // kept once read.
    static bool ranks(Connection& cn, const QString& master, std::optional<QHash<qint64, int>>* kept)
    {
        if (*kept)
            return true;
        QHash<qint64, int>* out = &kept->emplace();
        int rank = 0;
        QString last;
        const QString sql = QStringLiteral("SELECT Id, COALESCE(Name, '') FROM %1 ORDER BY %2, Id")
                                .arg(master, cn.dialect().textOrder(QStringLiteral("Name")));
        const bool read = cn.forEachRow(sql, {}, [&](const QSqlQuery& q) {
            const QString name = q.value(1).toString();
            if (rank == 0 || name != last)
                ++rank;
            last = name;
            out->insert(q.value(0).toLongLong(), rank);
            return true;
        });
        if (!read)
            kept->reset();
        return read;
    }

    // Looked up once a row: hashed (the groups are put in order at the end).
    struct KeyHash {
        size_t operator()(const std::pair<qint64, qint64>& k) const
        {
            return std::hash<qint64>()(k.first * 1000003 + k.second);
        }
    };
    std::unordered_map<std::pair<qint64, qint64>, Entry, KeyHash> m_byKeys;
    mutable std::optional<QHash<qint64, int>> m_partyRank, m_itemRank;
};

bool failed(const Connection& cn, QString* error)
{
    if (error)
        *error = cn.errorText();
    return false;
}

bool dataRows(Connection& cn, const RegisterBook& book, const ReportRun& run, ReportTable& out, SummarySums* sums,
              QString* error)
{
    // The weighings carry their party's and material's keys, named from the
    // masters read once. By day alone: each day's rows are handed on in the
    // numbers' order of their passes, so the index on (dbc, Date, PassNo)
    // gives them without a sort.
    KeyedNames parties, items;
    if (!parties.read(cn, QStringLiteral("SELECT Id, Name FROM PartyMaster"))
        || !items.read(cn, QStringLiteral("SELECT Id, Name, Unit FROM ItemMaster"), 2))
        return failed(cn, error);
    parties.keptBy(out);
    items.keptBy(out);
    const SqlCond where = conditions(cn, QStringLiteral("r"), book, run);
    const QString sql =
        QStringLiteral("SELECT r.Id, r.srno, r.Date, r.Place, r.PartyMid, r.Imid, r.PassNo, r.VehicalNo, "
                       "r.NetWeightTon, r.PassTon, r.DifferenceTon FROM RoyaltyPass r WHERE ")
        + where.sql + QStringLiteral(" ORDER BY r.Date");

    GroupedList list(out, kSummed);
    if (book.dateWise)
        list.setBreak({ColParty, [](const QString& day) { return QStringLiteral("Date : ") + day; }, colours::red(),
                       [](const QString& day) { return QStringLiteral("Total of Date ") + day; },
                       {ColParty, colours::blue(), true, 0, -1, anyOfThree}, true});
    list.setGrandTotal(QStringLiteral("Grand Total"), {ColParty, colours::red(), true, 0, -1, netOrPass});
    DateRun dates;
    KeptRun days(out);
    // A year's weighings: streamed, a day at a time in the numbers' order of
    // its passes, never held whole besides the rows made.
    const bool read = cn.forEachRowByNumberBeside(sql, where.values, {2, 6, 0}, [&](const Connection::HeldValues& q) {
        dates.read(q.value(2));
        run.progressAt(dates.date());
        ReportRow& r = list.row(dates.text());
        r.setKey(q.value(0).toLongLong());
        const QVariant party = q.value(4), item = q.value(5);
        r.cells[ColSr] = Cell::counter(list.number());
        r.cells[ColSlip] = textCell(q.value(1));
        r.cells[ColDate] = days.cell(dates.text());
        r.cells[ColPass] = textCell(q.value(6));
        r.cells[ColVehicle] = textCell(q.value(7));
        r.cells[ColParty] = parties.cell(party);
        r.cells[ColSite] = textCell(q.value(3));
        r.cells[ColItem] = items.cell(item);
        r.cells[ColNet] = numberCell(q.value(8), CellFormat::Tons);
        r.cells[ColPassTon] = numberCell(q.value(9), CellFormat::Tons);
        r.cells[ColDiff] = numberCell(q.value(10), CellFormat::Tons);
        r.cells[ColUnit] = items.cell(item, 1);
        sums->add(party.toLongLong(), item.toLongLong(), r);
        return true;
    });
    if (!read)
        return failed(cn, error);
    list.finish();
    return true;
}

bool partySummary(Connection& cn, const SummarySums& sums, ReportTable& out, QString* error)
{
    std::vector<SummarySums::Group> groups;
    if (!sums.groups(cn, true, &groups, error))
        return false;
    GroupedList list(out, kSummed);
    list.setTitle(ColParty, QStringLiteral("Party+Mterial Summary"));
    list.setBreak({0, {}, {}, [](const QString&) { return QStringLiteral("Party Total"); },
                   {ColParty, colours::red(), true, ColParty, ColDiff, netOrPass}, false});
    for (const SummarySums::Group& g : groups)
        summaryRow(list.row(g.party.toString()), g.sums, g.party, g.item, g.unit);
    list.finish();
    return true;
}

bool materialSummary(Connection& cn, const SummarySums& sums, ReportTable& out, QString* error)
{
    std::vector<SummarySums::Group> groups;
    if (!sums.groups(cn, false, &groups, error))
        return false;
    GroupedList list(out, kSummed);
    list.setTitle(ColItem, QStringLiteral("Summary"));
    list.setGrandTotal(QStringLiteral("Total"), {ColItem, colours::red(), true, ColItem, ColDiff, netOrPass});
    for (const SummarySums::Group& g : groups)
        summaryRow(list.row(), g.sums, {}, g.item, g.unit);
    list.finish();
    return true;
}

} // namespace

QList<Column> registerColumns()
{
    const int L = GridAlign::LeftCentre, R = GridAlign::RightCentre;
    return {{QStringLiteral("Sr.\nNo."), 555, R},         {QStringLiteral("Slip\nNo"), 1110, L},
            {QStringLiteral("Date"), 870, L},             {QStringLiteral("PassNo"), 1275, L},
            {QStringLiteral("Vehicle No"), 1245, L},      {QStringLiteral("Party Name"), 1140, L},
            {QStringLiteral("Site\nName"), 930, L},       {QStringLiteral("Item\nName"), 1020, L},
            {QStringLiteral("Sales\nQuantity"), 750, R},  {QStringLiteral("Royalty\nQuantity"), 1230, R},
            {QStringLiteral("Differ.\nQuantity"), 855, R}, {QStringLiteral("Unit"), 780, R}};
}

QList<FilterDef> registerFilters(const RegisterBook& book, const QString& plantLabel)
{
    const bool inward = book.siteColumn == QLatin1String("MMid");
    QList<FilterDef> f;
    FilterDef party{QStringLiteral("cmbParty"), QStringLiteral("Party :"), {}, QStringLiteral("PartyMid"),
                     usedEntries({QStringLiteral("PartyMaster"), QStringLiteral("PartyMid")})};
    FilterDef item{QStringLiteral("cmbIcode"), QStringLiteral("Material :"), {}, QStringLiteral("Imid"),
                    usedEntries({QStringLiteral("ItemMaster"), QStringLiteral("Imid")}), true};
    FilterDef plant{QStringLiteral("cmbMcode"), plantLabel, QStringLiteral("lblMcode"), book.siteColumn,
                     usedEntries({inward ? QStringLiteral("MinesMaster") : QStringLiteral("PartyMaster"), book.siteColumn}),
                     true};
    plant.textColour = QColor(0, 0, 128);
    FilterDef site{QStringLiteral("cmbPlace"), QStringLiteral("Site :"), {}, {}, usedTexts(QStringLiteral("Place"), true),
                    true};
    FilterDef vehicle{QStringLiteral("cmbTrNo"), QStringLiteral("Vehicle No :"), {}, {},
                       usedTexts(QStringLiteral("VehicalNo")), true, true};
    vehicle.code = true;
    return {party, item, plant, site, vehicle};
}

bool buildRegister(const RegisterBook& book, const ReportRun& run, ReportTable& out, QString* error)
{
    Connection& cn = *run.cn;
    SummarySums sums;
    if (!dataRows(cn, book, run, out, &sums, error))
        return false;
    if (run.flag(QStringLiteral("chkPSumm")) && !partySummary(cn, sums, out, error))
        return false;
    if (run.flag(QStringLiteral("chkISumm"), true) && !materialSummary(cn, sums, out, error))
        return false;
    return true;
}

ReportDescription registerDef(const QString& key, const RegisterBook& book, const QString& title, const QString& plantLabel,
                        const QColor& backColor)
{
    ReportDescription s;
    s.key = key;
    s.caption = QStringLiteral("Royalti Pass General Register");
    s.book = book.dbc;
    s.backColor = backColor;
    s.columns = registerColumns();
    s.filters = registerFilters(book, plantLabel);
    s.controls = {quantityFrame(QuantityOption::PassQty),
                  checkBox(QStringLiteral("chkPSumm"), QStringLiteral("Party && Material Summary"), false),
                  checkBox(QStringLiteral("chkISumm"), QStringLiteral("Material Summary"), true)};
    s.drillCode = book.dbc;
    s.headings = [title](const ReportRun& run) { return Headings{title + run.periodText(), {}}; };
    s.build = [book](const ReportRun& run, ReportTable& out, QString* error) {
        return buildRegister(book, run, out, error);
    };
    return s;
}

} // namespace reports
