// The plain SQL of the windows over the older tables (royal and its
// masters, the older bills), each written by hand from the tables: the
// rows or groups the window shows, and its totals.
#include "PlainSqlParts.h"

namespace bench {

namespace {

// A production entry's pass number as a number (no pass 0), on alias r.
QString passOf(const Dialect& d)
{
    return QStringLiteral("COALESCE(%1, 0)").arg(passNumber(d, QStringLiteral("r.rpno")));
}

// A month's key of a date on both engines: "yyyy-MM".
QString monthOf(const QString& column) { return QStringLiteral("SUBSTR(CAST(%1 AS VARCHAR(10)), 1, 7)").arg(column); }

// The royalty passes' materials by month, of one quarry or one party (the
// key column), and their sums; the quantity the window's option names. A
// quarry's summary ends with the range and count of its pass numbers:
// taken from the same read, each material and month's. Summed by the
// material's key, then named.
Plain monthlyMaterials(const char* keyColumn, const char* box, bool passRange)
{
    return [keyColumn, box, passRange](const Dialect& d, const Period& p) {
        const QString quantity = p.chosen.value(QStringLiteral("fraQty")).toInt() == 1   ? QStringLiteral("c.Qty")
                                 : p.chosen.value(QStringLiteral("fraQty")).toInt() == 2 ? QStringLiteral("c.uqty")
                                                                                          : QStringLiteral("c.tqty");
        const QString range = passRange
                                  ? QStringLiteral(", MIN(CASE WHEN c.rpno <> '' THEN %1 END) AS lo, MAX(CASE WHEN "
                                                   "c.rpno <> '' THEN %1 END) AS hi, COUNT(CASE WHEN c.rpno <> '' "
                                                   "THEN 1 END) AS passes")
                                        .arg(passNumber(d, QStringLiteral("c.rpno")))
                                  : QString();
        return PlainSql{
            {{QStringLiteral("SELECT b.iname, g.month, g.qty%4 FROM (SELECT c.Icode, %1 AS month, SUM(%2) AS "
                             "qty%5 FROM royal c WHERE c.dbc = 'ROYL' AND c.%3 = ? AND c.Date BETWEEN ? AND ? "
                             "GROUP BY c.Icode, %1) g JOIN imast b ON b.icode = g.Icode ORDER BY b.iname, g.month")
                  .arg(monthOf(QStringLiteral("c.Date")), quantity, QLatin1String(keyColumn),
                       passRange ? QStringLiteral(", g.lo, g.hi, g.passes") : QString(), range),
              {p.chosen.value(QLatin1String(box)), p.from, p.to}}},
            {{QStringLiteral("Total"), QStringLiteral("Total"), 0, {2}}}};
    };
}

} // namespace

QString quarryNamed() { return QStringLiteral("COALESCE((SELECT MIN(m.mcode) FROM mmast m WHERE UPPER(m.mname) = UPPER(?)), 0)"); }

void addOlderPlains(PlainTable& table)
{
    table.insert({
        // The quarry's production by day: tons, passes and their range, and
        // the party of the day's first entry by pass number, then party
        // (its key; the parties' names read once).
        {QStringLiteral("rptMinesStockStatement"),
         [](const Dialect& d, const Period& p) {
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT Date, SUM(tqty), COUNT(CASE WHEN pass > 0 THEN 1 END), MIN(CASE WHEN pass > 0 THEN pass "
                       "END), MAX(CASE WHEN pass > 0 THEN pass END), MAX(firstParty) FROM (SELECT Date, tqty, pass, "
                       "FIRST_VALUE(Pcode) OVER (PARTITION BY Date ORDER BY pass, Pcode) AS firstParty FROM (SELECT "
                       "r.Date, r.tqty, r.Pcode, %1 AS pass FROM royal r WHERE r.dbc = 'PROD' AND r.Mcode = ? AND "
                       "r.Date BETWEEN ? AND ?) a) b GROUP BY Date ORDER BY Date")
                       .arg(passOf(d)),
                   {p.chosen.value(QStringLiteral("cmbMcode")), p.from, p.to}},
                  {QStringLiteral("SELECT pcode, pname FROM pmast"), {}}},
                 {{QStringLiteral("Total"), QStringLiteral("Production (Ton)"), 0, {1}},
                  {QStringLiteral("Total"), QStringLiteral("Total Pass Used"), 0, {2}}}};
         }},
        // The quarry's production entries in date and pass order, and their tons.
        {QStringLiteral("rptFormHPatrak"),
         [](const Dialect& d, const Period& p) {
             return PlainSql{
                 {{QStringLiteral("SELECT r.Id, r.Date, r.FromPass, r.toPass, r.Part1Qty, r.Fara, r.tqty FROM "
                                  "royal r WHERE r.dbc = 'PROD' AND r.Mcode = %1 AND r.Date BETWEEN ? AND ? "
                                  "ORDER BY r.Date, %2, r.Id")
                       .arg(quarryNamed(), passNumber(d, QStringLiteral("r.FromPass"))),
                   {p.chosen.value(QStringLiteral("cmbMcode")), p.from, p.to}}},
                 {{QStringLiteral("Total Production"), QStringLiteral("#-1"), 0, {6}}}};
         }},
        // The quarry's register: by day its production (not kept out of
        // stock) and its tons under passes, the passes' range and count;
        // the period's difference ton (sold, no day); the stock before. As
        // written by hand for these rows: a production entry with a pass
        // has its number, the passes counted are the numbers without a
        // second part, read as they are.
        {QStringLiteral("rptRoyaltiPatrak"),
         [](const Dialect&, const Period& p) {
             // Every quarry while the box names none.
             const qint64 quarry = p.chosen.value(QStringLiteral("cmbMcode")).toLongLong();
             const QString ofQuarry = quarry > 0 ? QStringLiteral(" AND r.Mcode = ?") : QString();
             const QVariantList q = quarry > 0 ? QVariantList{quarry} : QVariantList{};
             const QString whole = QStringLiteral("CASE WHEN r.rpno NOT LIKE '%/%' THEN CAST(r.rpno AS BIGINT) END");
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT r.Date, SUM(CASE WHEN COALESCE(r.LessStock, 0) = 0 THEN r.tqty ELSE 0 END), "
                       "SUM(r.tqty), COUNT(%1), MIN(%1), MAX(%1) FROM royal r WHERE r.dbc = 'PROD' AND "
                       "r.rpno <> '' AND r.Date BETWEEN ? AND ?%2 GROUP BY r.Date UNION ALL SELECT NULL, 0, "
                       "SUM(r.tqty), 0, NULL, NULL FROM royal r WHERE r.dbc = 'DROY' AND r.Date BETWEEN ? AND "
                       "?%2 ORDER BY 1")
                       .arg(whole, ofQuarry),
                   QVariantList{p.from, p.to} + q + QVariantList{p.from, p.to} + q},
                  {QStringLiteral(
                       "SELECT SUM(CASE WHEN r.dbc = 'PROD' AND r.rpno <> '' AND COALESCE(r.LessStock, 0) = 0 "
                       "THEN r.tqty ELSE 0 END), SUM(CASE WHEN (r.dbc = 'PROD' AND r.rpno <> '') OR r.dbc = "
                       "'DROY' THEN r.tqty ELSE 0 END) FROM royal r WHERE r.Date < ?%1")
                       .arg(ofQuarry),
                   QVariantList{p.from} + q}},
                 {{QStringLiteral("Total"), QStringLiteral("Production Quantity"), 0, {1}},
                  {QStringLiteral("Total"), QStringLiteral("Sales Quantity"), 0, {2}},
                  {QStringLiteral("Total"), QStringLiteral("Royalti Pass No"), 0, {3}}}};
         }},
        {QStringLiteral("rptMonthlyItemSummary"), monthlyMaterials("Mcode", "cmbMcode", true)},
        {QStringLiteral("rptPMonthlyItemSummary"), monthlyMaterials("Pcode", "cmbPcode", false)},
        // The carting bills and their sum; the parties' names and types.
        {QStringLiteral("rptCartingSalesRep"),
         [](const Dialect&, const Period& p) {
             return PlainSql{
                 {{QStringLiteral("SELECT s.Invno, s.Date, s.Pcode, s.Amount FROM CSAL s WHERE s.Date BETWEEN "
                                  "? AND ? ORDER BY s.Date, s.Invno"),
                   {p.from, p.to}},
                  {QStringLiteral("SELECT pcode, pname, Ctname FROM pmast"), {}}},
                 {{QStringLiteral("Grand Total"), QStringLiteral("Bill Amount"), 0, {3}}}};
         }},
        // The older sales bills of parties with a GST number (the window
        // opens on B2B) with their remark (a cash bill's party), the taxable
        // amount and taxes of each of the bill's rate slots (the columns of
        // the rates and tax types kept), and their sums; the parties' names,
        // account types and numbers.
        {QStringLiteral("rptSalesRegister"),
         [](const Dialect&, const Period& p) {
             QString taxSlots;
             for (int n = 1; n <= 5; ++n)
                 taxSlots += QStringLiteral(", s.vaton%1, s.vata%1, s.avata%1").arg(n);
             return PlainSql{
                 {{QStringLiteral("SELECT TaxName, Tax_P1, GST_P FROM GstTax ORDER BY SrNo"), {}},
                  {QStringLiteral("SELECT Type, Tname, vatyn, cstyn FROM GstType ORDER BY ID"), {}},
                  {QStringLiteral("SELECT s.invno, s.Date, s.Pcode, s.Rmk, s.Amount, s.round, s.vaton, s.Type, "
                                  "s.SGST_A, s.CGST_A, s.IGST_A")
                       + taxSlots
                       + QStringLiteral(" FROM Sale s WHERE s.dbc = 'SALE' AND s.Date BETWEEN ? AND ? AND "
                                        "s.Pcode IN (SELECT pcode FROM pmast WHERE COALESCE(TRIM(GSTNo), '') <> "
                                        "'') ORDER BY s.Date, s.invno"),
                   {p.from, p.to}},
                  {QStringLiteral("SELECT pcode, pname, AcType, GSTNo FROM pmast"), {}}},
                 {{QStringLiteral("Grand Total"), QStringLiteral("Bill Amount"), 2, {4}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Round"), 2, {5}}}};
         }},
    });
}

} // namespace bench
