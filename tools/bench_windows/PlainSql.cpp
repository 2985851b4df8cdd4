// The plain SQL of the registers of the weighings and the bills, each
// written as one would by hand from the tables, not from the window's
// statements: the rows listed with their masters' names in the register's
// order, read once (the registers sum their rows themselves: their totals
// and summaries are the sums of those rows). The bare reading of these
// beside Detail shows a window whose own statements are planned badly or
// run once a row.
#include "PlainSqlParts.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

namespace bench {

namespace {

// A register of one book of weighings that have a pass: every row with its
// party and material (the day's and the materials' sums are the rows').
Plain passRegister(const char* book)
{
    return [book](const Dialect& d, const Period& p) {
        return PlainSql{
            {{QStringLiteral(
                  "SELECT r.Date, r.srno, r.PassNo, r.VehicalNo, r.Place, p.Name, i.Name, i.Unit, r.NetWeightTon, "
                  "r.PassTon, r.DifferenceTon FROM RoyaltyPass r LEFT JOIN PartyMaster p ON p.Id = r.PartyMid "
                  "LEFT JOIN ItemMaster i ON i.Id = r.Imid WHERE r.YearId = ? AND r.dbc = ? AND r.Date BETWEEN ? "
                  "AND ? AND %1 > 0 ORDER BY r.Date, r.PassNo")
                  .arg(d.numCast(QStringLiteral("r.PassNo"))),
              {p.yearCode, QLatin1String(book), p.from, p.to}}},
            {{QStringLiteral("Total"), QStringLiteral("Sales Quantity"), 0, {8}},
             {QStringLiteral("Total"), QStringLiteral("Royalty Quantity"), 0, {9}},
             {QStringLiteral("Total"), QStringLiteral("Differ. Quantity"), 0, {10}}}};
    };
}

// The passes or challans of one book with pass tons (the total is theirs).
Plain outwardRegister(const char* book)
{
    return [book](const Dialect&, const Period& p) {
        return PlainSql{
            {{QStringLiteral(
                  "SELECT c.Date, c.PassNo, c.VehicalNo, c.Place, a.Name, b.Name, c.PassTon FROM RoyaltyPass c "
                  "LEFT JOIN PartyMaster a ON a.Id = c.PartyMid LEFT JOIN ItemMaster b ON b.Id = c.Imid "
                  "WHERE c.dbc = ? AND c.Date BETWEEN ? AND ? AND c.PassTon > 0 ORDER BY c.Date, c.PassNo"),
              {QLatin1String(book), p.from, p.to}}},
            {{QString(), QStringLiteral("Quantity"), 0, {6}}}};
    };
}

// The weighbridge statement: every weighing with its weights (the trips
// and the net tons of its total are the rows' count and sum); on the
// server's tables or the local file's.
Plain weighings(bool local)
{
    return [local](const Dialect&, const Period& p) {
        const QString masters =
            local ? QStringLiteral("p.Pname, i.Iname, m.Name FROM RoyaltyPass a LEFT JOIN PartyMaster p "
                                   "ON p.Pcode = a.PartyMid LEFT JOIN ItemMaster i ON i.Icode = a.Imid")
                  : QStringLiteral("p.Name, i.Name, m.Name FROM RoyaltyPass a LEFT JOIN PartyMaster p "
                                   "ON p.Id = a.PartyMid LEFT JOIN ItemMaster i ON i.Id = a.Imid");
        return PlainSql{
            {{QStringLiteral(
                  "SELECT a.Date, a.srno, a.SSPNo, a.PassNo, a.VehicalNo, a.Place, a.GrossWeight, a.TareWeight, "
                  "a.NetWeight, a.gwdate, a.Gwtime, a.twDate, a.twtime, ")
                  + masters
                  + QStringLiteral(
                      " LEFT JOIN MinesMaster m ON m.Id = a.MMid WHERE a.dbc = ? AND a.Date BETWEEN ? AND ? "
                      "AND a.NetWeight > 0 ORDER BY a.Date, a.srno"),
              {QStringLiteral("RCHL"), p.from, p.to}}},
            {{QStringLiteral("[0-9]+ Trip"), QStringLiteral("Date"), 0, {}},
             {QStringLiteral("[0-9]+ Trip"), QStringLiteral("Net Wt. (Ton)"), 0, {8}, -1, {}, 1000}}};
    };
}

} // namespace

void addRegisterPlains(PlainTable& table)
{
    table.insert({
        {QStringLiteral("rptChlnRegDetail"), passRegister("RCHL")},
        {QStringLiteral("rptRpGeneralRegister"), passRegister("RCHL")},
        {QStringLiteral("rptChlnRegDetailM"), passRegister("ROYL")},
        {QStringLiteral("rptRpGeneralRegisterM"), passRegister("ROYL")},
        {QStringLiteral("rptOutwardChallan"), outwardRegister("RCHL")},
        {QStringLiteral("rptOutwardProduction"), outwardRegister("ROYL")},
        {QStringLiteral("rptWeightBridgeStatement"), weighings(false)},
        {QStringLiteral("rptWeightBridgeStatementLocal"), weighings(true)},
        // The bills' lines with their bill and party, the rates their
        // royalty and taxes are worked out from (the day's sums are theirs).
        {QStringLiteral("rptDailySalesWithTax"),
         [](const Dialect&, const Period& p) {
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT d.Date, d.InvoiceNo, b.Name, b.Gsttinno, c.Name, a.Unit, a.RateWithoutTax, a.Qty, "
                       "a.Amt, d.RoyaltyRate, d.VATTaxRate, d.AddiVATTaxRate, a.Vat, a.AddiVat FROM SaleIled a JOIN "
                       "Sale d ON d.Id = a.SaleId LEFT JOIN PartyMaster b ON b.Id = "
                       "d.Pmid LEFT JOIN ItemMaster c ON c.Id = a.Imid WHERE d.Date BETWEEN ? AND ? ORDER BY "
                       "d.Date, d.InvoiceNo, c.Name"),
                   {p.from, p.to}}}};
         }},
        {QStringLiteral("rptSalesTaxRegisterGST"),
         [](const Dialect&, const Period& p) {
             return PlainSql{{
                 {QStringLiteral(
                      "SELECT c.Id, c.Date, c.InvoiceNo, p.Name, p.Gsttinno, p.StateNo, p.StateName, c.TotalTon, "
                      "c.TotalAmt, c.RoyaltyAmt, c.TaxableAmt, c.VATTaxRate, c.AddiVATTaxRate, c.CSTTaxRate, "
                      "c.VatTaxAmt, c.addiVatTaxAmt, c.CSTTaxAmt, c.BillAmt FROM Sale c LEFT JOIN PartyMaster p ON "
                      "p.Id = c.Pmid WHERE c.Date BETWEEN ? AND ? ORDER BY c.Date, c.InvoiceNo"),
                  {p.from, p.to}}},
                 {{QStringLiteral("Grand Total"), QStringLiteral("Basic Amount"), 0, {8}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Royalty Amount"), 0, {9}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Taxable Amount"), 0, {10}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Bill Amount"), 0, {17}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Total Ton"), 0, {7}}}};
         }},
        // The trips of the period but the plants' (the rows of a pass and
        // of its parts "<pass>/<n>" one trip, a row without a pass a trip
        // of its own, rows without a quantity none), each with its day,
        // truck and party (the least of its rows') and its quantity of each
        // material by short name.
        {QStringLiteral("rptSalesItemHori"),
         [](const Dialect& d, const Period& p) {
             const QString pass = d.isPg() ? QStringLiteral("split_part(TRIM(r.rpno), '/', 1)")
                                           : QStringLiteral("CASE WHEN instr(TRIM(r.rpno), '/') > 0 THEN "
                                                            "substr(TRIM(r.rpno), 1, instr(TRIM(r.rpno), '/') - 1) "
                                                            "ELSE TRIM(r.rpno) END");
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT MIN(t.Date), t.pass, MIN(t.TrNo), MIN(t.pname), i.SIname, SUM(t.tqty) FROM (SELECT "
                       "r.Id, r.Date, r.TrNo, p.pname, r.Icode, r.tqty, COALESCE(%1, '') AS pass FROM royal r JOIN "
                       "pmast p ON p.pcode = r.Pcode WHERE r.Date BETWEEN ? AND ? AND (p.Plant IS NULL OR p.Plant = "
                       "0) AND COALESCE(r.tqty, 0) <> 0) t LEFT JOIN imast i ON i.icode = t.Icode GROUP BY t.pass, "
                       "CASE WHEN t.pass = '' THEN t.Id END, i.SIname ORDER BY MIN(t.Date), MIN(t.Id)")
                       .arg(pass),
                   {p.from, p.to}}},
                 {{QStringLiteral("[0-9]+ +Trips"), QStringLiteral("40MM"), 0, {5}, 4, QStringLiteral("40MM")},
                  {QStringLiteral("[0-9]+ +Trips"), QStringLiteral("5MM"), 0, {5}, 4, QStringLiteral("5MM")}}};
         }},
        // The royalty passes with tons or uplak by date, party, material
        // and rate unit (summed by the keys, then named; the material's
        // special or semi mark).
        {QStringLiteral("rptDatePartyMaterialSum"),
         [](const Dialect&, const Period& p) {
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT g.Date, a.pname, b.iname, b.spsmi, g.rateper, g.tons, g.uplak FROM (SELECT c.Date, "
                       "c.Pcode, c.Icode, c.rateper, SUM(c.tqty) AS tons, SUM(c.uqty) AS uplak FROM royal c WHERE "
                       "c.dbc = 'ROYL' AND c.Date BETWEEN ? AND ? AND COALESCE(c.tqty, 0) + COALESCE(c.uqty, 0) > 0 "
                       "GROUP BY c.Date, c.Pcode, c.Icode, c.rateper) g JOIN pmast a ON a.pcode = g.Pcode JOIN imast "
                       "b ON b.icode = g.Icode ORDER BY g.Date, a.pname, b.iname, g.rateper"),
                   {p.from, p.to}}}};
         }},
        // The first quarry's production passes, and each truck's sums (the
        // summary beside the register).
        {QStringLiteral("rptAvakRegister"),
         [](const Dialect& d, const Period& p) {
             const QVariantList v{p.chosen.value(QStringLiteral("cmbMcode")), p.from, p.to};
             const QString where =
                 QStringLiteral(" WHERE c.dbc = 'PROD' AND c.Mcode = %1 AND c.Date BETWEEN ? AND ? AND %2 > 0")
                     .arg(quarryNamed(), d.numCast(QStringLiteral("c.rpno")));
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT c.Date, c.rpno, c.TrNo, a.pname, m.mname, c.tqty FROM royal c LEFT JOIN pmast a "
                       "ON a.pcode = c.Pcode LEFT JOIN mmast m ON m.mcode = c.Mcode")
                       + where + QStringLiteral(" ORDER BY c.Date, c.rpno"),
                   v},
                  {QStringLiteral("SELECT c.TrNo, COUNT(*), SUM(c.tqty) FROM royal c") + where
                       + QStringLiteral(" GROUP BY c.TrNo ORDER BY c.TrNo"),
                   v}},
                 {{QStringLiteral("Total"), QStringLiteral("Weight (Ton)"), 0, {5}}}};
         }},
        // Every party's trips by truck with material and quarry, the
        // parties by name (the statement sums each party's and truck's
        // trips itself).
        {QStringLiteral("rptCartingStatment"),
         [](const Dialect&, const Period& p) {
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT r.pcode, p.pname, r.trno, r.date, m.mname, r.place, i.iname, r.chlno, r.rateper, "
                       "r.Qty, r.Rate, r.Amount FROM Carting r JOIN pmast p ON p.pcode = r.pcode JOIN imast i ON "
                       "i.icode = r.icode JOIN mmast m ON m.mcode = r.mcode WHERE r.date BETWEEN ? AND ? ORDER BY "
                       "p.pname, r.pcode, r.trno, r.date"),
                   {p.from, p.to}}}};
         }},
        // Every party's trips by date, the parties by name.
        {QStringLiteral("frmPartyCartingStatment"),
         [](const Dialect&, const Period& p) {
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT r.pcode, p.pname, r.date, r.trno, r.place, i.iname, r.chlno, r.rateper, r.Qty, "
                       "r.Rate, r.Amount FROM Carting r JOIN pmast p ON p.pcode = r.pcode JOIN imast i ON i.icode "
                       "= r.icode WHERE r.date BETWEEN ? AND ? ORDER BY p.pname, r.pcode, r.date"),
                   {p.from, p.to}}}};
         }},
        // The older bills with their party (a cash bill's remark) and lines.
        {QStringLiteral("rptSalesSummary"),
         [](const Dialect&, const Period& p) {
             return PlainSql{{
                 {QStringLiteral(
                      "SELECT s.Date, s.Invno, p.pname, p.actype, s.RMK1, s.Amount, l.Qty, l.rateper, l.spsmi FROM "
                      "Sale s JOIN pmast p ON p.pcode = s.Pcode LEFT JOIN iled l ON l.dbc = 'SALE' AND l.Invno = "
                      "s.Invno WHERE s.Date BETWEEN ? AND ? ORDER BY s.Date, s.Invno"),
                  {p.from, p.to}}},
                 {{QStringLiteral("Grand Total"), QStringLiteral("Amount"), 0, {5}}}};
         }},
        {QStringLiteral("rptPurcTaxRegisterGST"),
         [](const Dialect&, const Period& p) {
             QString taxSlots;
             for (int n = 1; n <= 7; ++n)
                 taxSlots += QStringLiteral(", c.vaton%1, c.vatp%1, c.vata%1, c.avatp%1, c.avata%1").arg(n);
             return PlainSql{{
                 {QStringLiteral(
                      "SELECT c.InvNo, c.Bill_No, c.Date, p.pname, p.GSTNo, s.Name, c.CGST_A, c.SGST_A, c.IGST_A")
                      + taxSlots
                      + QStringLiteral(" FROM Purc c JOIN pmast p ON p.pcode = c.PCode LEFT JOIN StateMast s ON s.Id = "
                                       "p.StateCode WHERE c.Dbc = 'PURC' AND c.Date BETWEEN ? AND ? AND p.GSTNo <> '' "
                                       "ORDER BY c.InvNo"),
                  {p.from, p.to}}},
                 {{QStringLiteral("Grand Total"), QStringLiteral("Taxable Amount"), 0, {9, 14, 19, 24, 29, 34, 39}}}};
         }},
    });
}

PlainSql plainSql(const QString& window, Connection& c, const PlainInputs& in)
{
    static const PlainTable table = [] {
        PlainTable t;
        addRegisterPlains(t);
        addSummaryPlains(t);
        addOlderPlains(t);
        return t;
    }();
    const auto it = table.constFind(window);
    if (it == table.cend())
        return {};
    return (*it)(c.dialect(), Period{in.yearCode, DateToDb(in.from), DateToDb(in.to), in.chosen});
}

} // namespace bench
