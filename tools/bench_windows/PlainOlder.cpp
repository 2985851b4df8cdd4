// The plain SQL of the windows over the older tables (royal and its
// masters, the older bills), each written by hand from the tables: the
// rows or groups the window shows, and its totals.
#include "PlainSqlParts.h"

namespace bench {

namespace {

// A production entry's pass number as a number (no pass 0), on alias r.
QString passOf(const Dialect& d) { return QStringLiteral("COALESCE(%1, 0)").arg(d.numCast(QStringLiteral("r.rpno"))); }

// A month's key of a date on both engines: "yyyy-MM".
QString monthOf(const QString& column) { return QStringLiteral("SUBSTR(CAST(%1 AS VARCHAR(10)), 1, 7)").arg(column); }

// The royalty passes' materials by month, of one quarry or one party (the
// key column), and their sums; the quantity the window's option names. A
// quarry's summary ends with the range and count of its pass numbers:
// taken from the same read, each material and month's.
Plain monthlyMaterials(const char* keyColumn, const char* box, bool passRange)
{
    return [keyColumn, box, passRange](const Dialect& d, const Period& p) {
        const QString quantity = p.chosen.value(QStringLiteral("fraQty")).toInt() == 1   ? QStringLiteral("c.Qty")
                                 : p.chosen.value(QStringLiteral("fraQty")).toInt() == 2 ? QStringLiteral("c.uqty")
                                                                                          : QStringLiteral("c.tqty");
        const QString range = passRange ? QStringLiteral(", MIN(CASE WHEN c.rpno <> '' THEN %1 END), MAX(CASE WHEN "
                                                         "c.rpno <> '' THEN %1 END), COUNT(CASE WHEN c.rpno <> '' THEN "
                                                         "1 END)")
                                              .arg(d.numCast(QStringLiteral("c.rpno")))
                                        : QString();
        return PlainSql{{{QStringLiteral("SELECT b.iname, %1, SUM(%2)%4 FROM royal c JOIN imast b ON b.icode = c.Icode "
                                         "WHERE c.dbc = 'ROYL' AND c.%3 = ? AND c.Date BETWEEN ? AND ? GROUP BY "
                                         "b.iname, %1 ORDER BY b.iname, %1")
                              .arg(monthOf(QStringLiteral("c.Date")), quantity, QLatin1String(keyColumn), range),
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
        // the party of the day's first entry by pass number, then party.
        {QStringLiteral("rptMinesStockStatement"),
         [](const Dialect& d, const Period& p) {
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT Date, SUM(tqty), COUNT(CASE WHEN pass > 0 THEN 1 END), MIN(CASE WHEN pass > 0 THEN pass "
                       "END), MAX(CASE WHEN pass > 0 THEN pass END), MAX(firstParty) FROM (SELECT Date, tqty, pass, "
                       "FIRST_VALUE(pname) OVER (PARTITION BY Date ORDER BY pass, Pcode) AS firstParty FROM (SELECT "
                       "r.Date, r.tqty, r.Pcode, p.pname, %1 AS pass FROM royal r LEFT JOIN pmast p ON p.pcode = "
                       "r.Pcode WHERE r.dbc = 'PROD' AND r.Mcode = ? AND r.Date BETWEEN ? AND ?) a) b GROUP BY Date "
                       "ORDER BY Date")
                       .arg(passOf(d)),
                   {p.chosen.value(QStringLiteral("cmbMcode")), p.from, p.to}}},
                 {{QStringLiteral("Total"), QStringLiteral("Production (Ton)"), 0, {1}},
                  {QStringLiteral("Total"), QStringLiteral("Total Pass Used"), 0, {2}}}};
         }},
        // The quarry's production entries in date and pass order, and their tons.
        {QStringLiteral("rptFormHPatrak"),
         [](const Dialect& d, const Period& p) {
             return PlainSql{{{QStringLiteral("SELECT r.Id, r.Date, r.FromPass, r.toPass, r.Part1Qty, r.Fara, r.tqty FROM "
                                              "royal r WHERE r.dbc = 'PROD' AND r.Mcode = %1 AND r.Date BETWEEN ? AND ? "
                                              "ORDER BY r.Date, %2, r.Id")
                                   .arg(quarryNamed(), d.numCast(QStringLiteral("r.FromPass"))),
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
        // The carting bills with their party, and their sum.
        {QStringLiteral("rptCartingSalesRep"),
         [](const Dialect&, const Period& p) {
             return PlainSql{{{QStringLiteral("SELECT s.Invno, s.Date, p.pname, p.Ctname, s.Amount FROM CSAL s JOIN pmast p "
                                              "ON p.pcode = s.Pcode WHERE s.Date BETWEEN ? AND ? ORDER BY s.Date, s.Invno"),
                               {p.from, p.to}}},
                             {{QStringLiteral("Grand Total"), QStringLiteral("Bill Amount"), 0, {4}}}};
         }},
        // The older sales bills of parties with a GST number (the window
        // opens on B2B) with their party (a cash bill names its remark), the
        // taxable amount and taxes of each of the bill's rate slots (the
        // columns of the rates and tax types kept), and their sums.
        {QStringLiteral("rptSalesRegister"),
         [](const Dialect&, const Period& p) {
             QString taxSlots;
             for (int n = 1; n <= 5; ++n)
                 taxSlots += QStringLiteral(", s.vaton%1, s.vata%1, s.avata%1").arg(n);
             return PlainSql{{{QStringLiteral("SELECT TaxName, Tax_P1, GST_P FROM GstTax ORDER BY SrNo"), {}},
                              {QStringLiteral("SELECT Type, Tname, vatyn, cstyn FROM GstType ORDER BY ID"), {}},
                              {QStringLiteral("SELECT s.invno, s.Date, p.pname, p.AcType, s.Rmk, p.GSTNo, s.Amount, s.round, "
                                              "s.vaton, s.Type, s.SGST_A, s.CGST_A, s.IGST_A")
                                   + taxSlots
                                   + QStringLiteral(" FROM Sale s LEFT JOIN pmast p ON p.pcode = s.Pcode WHERE s.dbc = "
                                                    "'SALE' AND s.Date BETWEEN ? AND ? AND COALESCE(TRIM(p.GSTNo), '') <> '' "
                                                    "ORDER BY s.Date, s.invno"),
                               {p.from, p.to}}},
                             {{QStringLiteral("Grand Total"), QStringLiteral("Bill Amount"), 2, {6}},
                              {QStringLiteral("Grand Total"), QStringLiteral("Round"), 2, {7}}}};
         }},
    });
}

} // namespace bench
