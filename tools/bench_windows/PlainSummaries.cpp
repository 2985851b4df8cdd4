// The plain SQL of the summaries and statements of the weighings
// (RoyaltyPass), each written by hand from the tables: the groups or rows
// the window shows, and its totals.
#include "PlainSqlParts.h"

namespace bench {

namespace {

// " AND <column> = ?" with the key the window's box chose; nothing when it
// chose none.
QString keyCondition(const Period& p, const char* box, const char* column, QVariantList* values)
{
    const qint64 key = p.chosen.value(QLatin1String(box)).toLongLong();
    if (key <= 0)
        return {};
    *values << key;
    return QStringLiteral(" AND %1 = ?").arg(QLatin1String(column));
}

// The tons the quantity option (fraDiff) of the challan summaries sums:
// pass tons, differences or net tons.
QString tonsChosen(const Period& p)
{
    switch (p.chosen.value(QStringLiteral("fraDiff")).toInt()) {
    case 1: return QStringLiteral("c.DifferenceTon");
    case 2: return QStringLiteral("c.NetWeightTon");
    default: break;
    }
    return QStringLiteral("c.PassTon");
}

// One party's weighings of both books over the period, of the site and
// the material the window names, with the quantity its option names (pass
// tons, differences, or both; the horizontal statement one of the two):
// the rows, the sums of each material and rate, and the materials' names.
QList<Statement> partyStatement(const Period& p, bool horizontal)
{
    QVariantList v{p.yearCode, p.chosen.value(QStringLiteral("cmbParty")), p.from, p.to};
    QString where = QStringLiteral(" WHERE r.YearId = ? AND r.PartyMid = ? AND r.Date BETWEEN ? AND ?");
    if (const QString site = p.chosen.value(QStringLiteral("cmbPlace")).toString(); !site.isEmpty()) {
        where += QStringLiteral(" AND UPPER(r.Place) = UPPER(?)");
        v << site;
    }
    where += keyCondition(p, "cmbItem", "r.Imid", &v);
    int quantity = p.chosen.value(QStringLiteral("fraDiff"), 1).toInt();
    if (horizontal && quantity == 0)
        quantity = 1;
    if (quantity == 1)
        where += QStringLiteral(" AND COALESCE(r.PassTon, 0) > 0");
    else if (quantity == 2)
        where += QStringLiteral(" AND COALESCE(r.DifferenceTon, 0) > 0");
    return {
        {QStringLiteral("SELECT r.Date, r.srno, r.PassNo, r.VehicalNo, r.Imid, r.PassTon, r.RatePerTon, r.Amount, "
                        "r.DifferenceTon, r.WRatePerTon, r.WAmount, r.Place FROM RoyaltyPass r")
             + where + QStringLiteral(" ORDER BY r.Date, r.PassNo, r.Id"),
         v},
        {QStringLiteral("SELECT i.Name, i.Unit, g.RatePerTon, g.n, g.tons, g.amount, g.diff, g.wamount FROM (SELECT "
                        "r.Imid, r.RatePerTon, COUNT(*) AS n, SUM(r.PassTon) AS tons, SUM(r.Amount) AS amount, "
                        "SUM(r.DifferenceTon) AS diff, SUM(r.WAmount) AS wamount FROM RoyaltyPass r")
             + where + QStringLiteral(" GROUP BY r.Imid, r.RatePerTon) g LEFT JOIN ItemMaster i ON i.Id = g.Imid"),
         v},
        {QStringLiteral("SELECT Id, Name, Unit FROM ItemMaster"), {}}};
}

} // namespace

void addSummaryPlains(PlainTable& table)
{
    table.insert({
        // The inward passes' net tons and passes by date and truck.
        {QStringLiteral("rptDateAndVhlWisePurc"),
         [](const Dialect&, const Period& p) {
             QVariantList v{p.from, p.to};
             QString where = keyCondition(p, "cmbMcode", "c.MMid", &v);
             where += keyCondition(p, "cmbPcode", "c.PartyMid", &v);
             const bool trips = p.chosen.value(QStringLiteral("fraShow")).toInt() == 1;
             return PlainSql{{{QStringLiteral("SELECT c.Date, c.VehicalNo, SUM(c.NetWeightTon), COUNT(*) FROM RoyaltyPass c "
                                              "WHERE c.dbc = 'ROYL' AND c.Date BETWEEN ? AND ?")
                                   + where + QStringLiteral(" GROUP BY c.Date, c.VehicalNo ORDER BY c.Date, c.VehicalNo"),
                               v}},
                             {{QStringLiteral("Total"), QStringLiteral("Total"), 0, {trips ? 3 : 2}}}};
         }},
        // The challans' tons and trips by date and material (a column each,
        // headed by its short name: named after the grouping).
        {QStringLiteral("rptDateAndItemWiseSales"),
         [](const Dialect&, const Period& p) {
             return PlainSql{
                 {{QStringLiteral("SELECT g.Date, g.Imid, i.ShortName, g.tons, g.n FROM (SELECT c.Date, c.Imid, "
                                  "SUM(%1) AS tons, COUNT(*) AS n FROM RoyaltyPass c WHERE c.dbc = 'RCHL' AND "
                                  "c.Date BETWEEN ? AND ? GROUP BY c.Date, c.Imid) g LEFT JOIN ItemMaster i ON "
                                  "i.Id = g.Imid ORDER BY g.Date, g.Imid")
                       .arg(tonsChosen(p)),
                   {p.from, p.to}}},
                 {{QStringLiteral("Total"), QStringLiteral("Total"), 0, {3}},
                  {QStringLiteral("Total"), QStringLiteral("Trips"), 0, {4}}}};
         }},
        // The challans' tons, amounts and trips by party and material
        // (summed by the keys, then named).
        {QStringLiteral("rptPartyAndItemWiseSummary"),
         [](const Dialect&, const Period& p) {
             const QString tons = tonsChosen(p);
             const QString amount = tons == QLatin1String("c.DifferenceTon") ? QStringLiteral("c.WAmount")
                                    : tons == QLatin1String("c.NetWeightTon")
                                        ? QStringLiteral("COALESCE(c.Amount, 0) + COALESCE(c.WAmount, 0)")
                                        : QStringLiteral("c.Amount");
             return PlainSql{
                 {{QStringLiteral("SELECT a.Name, b.Name, g.tons, g.amount, g.n FROM (SELECT c.PartyMid, "
                                  "c.Imid, SUM(%1) AS tons, SUM(%2) AS amount, COUNT(*) AS n FROM RoyaltyPass c "
                                  "WHERE c.dbc = 'RCHL' AND c.Date BETWEEN ? AND ? GROUP BY c.PartyMid, c.Imid) "
                                  "g LEFT JOIN PartyMaster a ON a.Id = g.PartyMid LEFT JOIN ItemMaster b ON "
                                  "b.Id = g.Imid ORDER BY a.Name, b.Name")
                       .arg(tons, amount),
                   {p.from, p.to}}},
                 {{QStringLiteral("Total"), QStringLiteral("Total Qty"), 0, {2}},
                  {QStringLiteral("Total"), QStringLiteral("Sales Amount"), 0, {3}},
                  {QStringLiteral("Total"), QStringLiteral("Toral Trips"), 0, {4}}}};
         }},
        // The challans by party, material and pair of rates (summed by the
        // keys, then named).
        {QStringLiteral("rptPartyItemWiseSumm"),
         [](const Dialect&, const Period& p) {
             QVariantList v{p.from, p.to};
             QString where = keyCondition(p, "cmbParty", "c.PartyMid", &v);
             where += keyCondition(p, "cmbIcode", "c.Imid", &v);
             return PlainSql{
                 {{QStringLiteral("SELECT a.Name, b.Name, b.Unit, g.RatePerTon, g.WRatePerTon, g.n, g.tons, "
                                  "g.amount, g.diff, g.wamount FROM (SELECT c.PartyMid, c.Imid, c.RatePerTon, "
                                  "c.WRatePerTon, COUNT(*) AS n, SUM(c.PassTon) AS tons, SUM(c.Amount) AS "
                                  "amount, SUM(c.DifferenceTon) AS diff, SUM(c.WAmount) AS wamount FROM "
                                  "RoyaltyPass c WHERE c.dbc = 'RCHL' AND c.Date BETWEEN ? AND ?")
                       + where
                       + QStringLiteral(" GROUP BY c.PartyMid, c.Imid, c.RatePerTon, c.WRatePerTon) g LEFT "
                                        "JOIN PartyMaster a ON a.Id = g.PartyMid LEFT JOIN ItemMaster b ON "
                                        "b.Id = g.Imid ORDER BY a.Name, b.Name, b.Unit, g.RatePerTon, "
                                        "g.WRatePerTon"),
                   v}},
                 {{QStringLiteral("Grand Total"), QStringLiteral("Trips"), 0, {5}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Sales Quantity"), 0, {6}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Sales Amount"), 0, {7}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Diff Ton"), 0, {8}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Diff Amount"), 0, {9}}}};
         }},
        {QStringLiteral("rptSalesStatement"),
         [](const Dialect&, const Period& p) {
             return PlainSql{partyStatement(p, false),
                             {{QStringLiteral("Total"), QStringLiteral("Sales Quantity"), 0, {5}},
                              {QStringLiteral("Total"), QStringLiteral("Item Amount"), 0, {7}},
                              {QStringLiteral("Total : [0-9]+"), QStringLiteral("Sales Quantity"), 1, {4}},
                              {QStringLiteral("Total : [0-9]+"), QStringLiteral("Item Amount"), 1, {5}}}};
         }},
        {QStringLiteral("rptSalesStatementHorizantal"),
         [](const Dialect&, const Period& p) {
             return PlainSql{partyStatement(p, true), {{QStringLiteral("Total[0-9]+"), QStringLiteral("#2"), 1, {4}}}};
         }},
        // The plant's passes received and challans sent by day, and what
        // it held before: its opening stock and the year's movement before
        // the period.
        {QStringLiteral("rptPlantStockStatement"),
         [](const Dialect& d, const Period& p) {
             const QVariant plant = p.chosen.value(QStringLiteral("cmbPcode"));
             const QString pass = passNumber(d, QStringLiteral("r.PassNo"));
             return PlainSql{
                 {{QStringLiteral("SELECT r.Date, COUNT(CASE WHEN r.IO = 'I' THEN 1 END), SUM(CASE WHEN r.IO = 'I' THEN "
                                  "r.PassTon END), MIN(CASE WHEN r.IO = 'I' THEN %1 END), MAX(CASE WHEN r.IO = 'I' THEN %1 "
                                  "END), COUNT(CASE WHEN r.IO = 'O' THEN 1 END), SUM(CASE WHEN r.IO = 'O' THEN r.PassTon "
                                  "END), MIN(CASE WHEN r.IO = 'O' THEN %1 END), MAX(CASE WHEN r.IO = 'O' THEN %1 END) "
                                  "FROM RoyaltyPass r WHERE r.YearId = ? AND r.PlantMid = ? AND r.Date BETWEEN ? AND ? "
                                  "GROUP BY r.Date ORDER BY r.Date")
                       .arg(pass),
                   {p.yearCode, plant, p.from, p.to}},
                  {QStringLiteral("SELECT (SELECT MAX(o.OpeningStock) FROM PlantOpStk o WHERE o.PlantMid = ? AND o.YearId "
                                  "= ?), SUM(CASE WHEN r.IO = 'I' THEN r.PassTon WHEN r.IO = 'O' THEN -r.PassTon END) "
                                  "FROM RoyaltyPass r WHERE r.YearId = ? AND r.PlantMid = ? AND r.Date < ?"),
                   {plant, p.yearCode, p.yearCode, plant, p.from}}},
                 {{QStringLiteral("Total"), QStringLiteral("Total Pass Used"), 0, {1}},
                  {QStringLiteral("Total"), QStringLiteral("Total Inward (Ton)"), 0, {2}},
                  {QStringLiteral("Total"), QStringLiteral("Total D.C. Used"), 0, {5}},
                  {QStringLiteral("Total"), QStringLiteral("Total Sales (Ton)"), 0, {6}}}};
         }},
    });
}

} // namespace bench
