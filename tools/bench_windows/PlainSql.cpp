// The plain SQL of the registers of the weighings and the bills, each
// written as one would by hand from the tables, not from the window's
// statements: the rows listed with their masters' names in the register's
// order, and the grouped sums of its totals. The bare reading of these
// beside Detail shows a window whose own statements are planned badly or
// run once a row.
#include "PlainSqlParts.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

namespace bench {

namespace {

// A register of one book of weighings that have a pass: every row with its
// party and material, and the day's sums.
Plain passRegister(const char* book)
{
    return [book](const Dialect& d, const Period& p) {
        const QVariantList v{p.yearCode, QLatin1String(book), p.from, p.to};
        const QString where = QStringLiteral(" WHERE r.YearId = ? AND r.dbc = ? AND r.Date BETWEEN ? AND ? AND %1 > 0")
                                  .arg(d.numCast(QStringLiteral("r.PassNo")));
        return PlainSql{{
            {QStringLiteral(
                 "SELECT r.Date, r.srno, r.PassNo, r.VehicalNo, r.Place, p.Name, i.Name, i.Unit, r.NetWeightTon, "
                 "r.PassTon, r.DifferenceTon FROM RoyaltyPass r LEFT JOIN PartyMaster p ON p.Id = r.PartyMid "
                 "LEFT JOIN ItemMaster i ON i.Id = r.Imid")
                 + where + QStringLiteral(" ORDER BY r.Date, r.PassNo"),
             v},
            {QStringLiteral(
                 "SELECT r.Date, r.Imid, COUNT(*), SUM(r.NetWeightTon), SUM(r.PassTon), SUM(r.DifferenceTon) "
                 "FROM RoyaltyPass r")
                 + where + QStringLiteral(" GROUP BY r.Date, r.Imid"),
             v}},
            {{QStringLiteral("Total"), QStringLiteral("Sales Quantity"), 1, {3}},
             {QStringLiteral("Total"), QStringLiteral("Royalty Quantity"), 1, {4}},
             {QStringLiteral("Total"), QStringLiteral("Differ. Quantity"), 1, {5}}}};
    };
}

// The passes or challans of one book with pass tons, and the day's sums.
Plain outwardRegister(const char* book)
{
    return [book](const Dialect&, const Period& p) {
        const QVariantList v{QLatin1String(book), p.from, p.to};
        return PlainSql{{
            {QStringLiteral(
                 "SELECT c.Date, c.PassNo, c.VehicalNo, c.Place, a.Name, b.Name, c.PassTon FROM RoyaltyPass c "
                 "LEFT JOIN PartyMaster a ON a.Id = c.PartyMid LEFT JOIN ItemMaster b ON b.Id = c.Imid "
                 "WHERE c.dbc = ? AND c.Date BETWEEN ? AND ? AND c.PassTon > 0 ORDER BY c.Date, c.PassNo"),
             v},
            {QStringLiteral("SELECT c.Date, COUNT(*), SUM(c.PassTon) FROM RoyaltyPass c WHERE c.dbc = ? AND c.Date "
                            "BETWEEN ? AND ? AND c.PassTon > 0 GROUP BY c.Date"),
             v}},
            {{QString(), QStringLiteral("Quantity"), 1, {2}}}};
    };
}

// The weighbridge statement: every weighing with its weights, and the
// day's sums; on the server's tables or the local file's.
Plain weighings(bool local)
{
    return [local](const Dialect&, const Period& p) {
        const QString masters =
            local ? QStringLiteral("p.Pname, i.Iname, m.Name FROM RoyaltyPass a LEFT JOIN PartyMaster p "
                                   "ON p.Pcode = a.PartyMid LEFT JOIN ItemMaster i ON i.Icode = a.Imid")
                  : QStringLiteral("p.Name, i.Name, m.Name FROM RoyaltyPass a LEFT JOIN PartyMaster p "
                                   "ON p.Id = a.PartyMid LEFT JOIN ItemMaster i ON i.Id = a.Imid");
        const QVariantList v{QStringLiteral("RCHL"), p.from, p.to};
        return PlainSql{{
            {QStringLiteral(
                 "SELECT a.Date, a.srno, a.SSPNo, a.PassNo, a.VehicalNo, a.Place, a.GrossWeight, a.TareWeight, "
                 "a.NetWeight, a.gwdate, a.Gwtime, a.twDate, a.twtime, ")
                 + masters
                 + QStringLiteral(
                     " LEFT JOIN MinesMaster m ON m.Id = a.MMid WHERE a.dbc = ? AND a.Date BETWEEN ? AND ? "
                     "AND a.NetWeight > 0 ORDER BY a.Date, a.srno"),
             v},
            {QStringLiteral("SELECT a.Date, COUNT(*), SUM(a.NetWeight) / 1000.0 FROM RoyaltyPass a WHERE a.dbc = ? AND "
                            "a.Date BETWEEN ? AND ? AND a.NetWeight > 0 GROUP BY a.Date"),
             v}},
            {{QStringLiteral("[0-9]+ Trip"), QStringLiteral("Date"), 1, {1}},
             {QStringLiteral("[0-9]+ Trip"), QStringLiteral("Net Wt. (Ton)"), 1, {2}}}};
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
        // royalty and taxes are worked out from, and the day's sums.
        {QStringLiteral("rptDailySalesWithTax"),
         [](const Dialect&, const Period& p) {
             const QVariantList v{p.from, p.to};
             return PlainSql{{
                 {QStringLiteral(
                      "SELECT d.Date, d.InvoiceNo, b.Name, b.Gsttinno, c.Name, a.Unit, a.RateWithoutTax, a.Qty, "
                      "a.Amt, d.RoyaltyRate, d.VATTaxRate, d.AddiVATTaxRate, a.Vat, a.AddiVat FROM SaleIled a JOIN Sale d ON d.Id = a.SaleId LEFT JOIN PartyMaster b ON b.Id = "
                      "d.Pmid LEFT JOIN ItemMaster c ON c.Id = a.Imid WHERE d.Date BETWEEN ? AND ? ORDER BY "
                      "d.Date, d.InvoiceNo, c.Name"),
                  v},
                 {QStringLiteral("SELECT d.Date, SUM(a.Qty), SUM(a.Amt) FROM SaleIled a JOIN Sale d ON d.Id = a.SaleId "
                                 "WHERE d.Date BETWEEN ? AND ? GROUP BY d.Date"),
                  v}}};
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
        // Every trip of the period but the plants', with its party and
        // material, and each material's sum (the plants' left out too).
        {QStringLiteral("rptSalesItemHori"),
         [](const Dialect&, const Period& p) {
             const QVariantList v{p.from, p.to};
             return PlainSql{{
                 {QStringLiteral(
                      "SELECT r.Date, r.rpno, r.TrNo, p.pname, i.SIname, r.tqty FROM royal r JOIN pmast p ON "
                      "p.pcode = r.Pcode LEFT JOIN imast i ON i.icode = r.Icode WHERE r.Date BETWEEN ? AND ? "
                      "AND COALESCE(p.Plant, 0) = 0 ORDER BY r.Date, r.Id"),
                  v},
                 {QStringLiteral(
                      "SELECT i.SIname, COUNT(*), SUM(r.tqty) FROM royal r JOIN pmast p ON p.pcode = r.Pcode JOIN "
                      "imast i ON i.icode = r.Icode WHERE r.Date BETWEEN ? AND ? AND COALESCE(p.Plant, 0) = 0 GROUP "
                      "BY i.SIname"),
                  v}},
                 {{QStringLiteral("[0-9]+ +Trips"), QStringLiteral("40MM"), 1, {2}, 0, QStringLiteral("40MM")},
                  {QStringLiteral("[0-9]+ +Trips"), QStringLiteral("5MM"), 1, {2}, 0, QStringLiteral("5MM")}}};
         }},
        // The royalty passes with tons or uplak by date, party, material
        // (special or semi) and rate unit.
        {QStringLiteral("rptDatePartyMaterialSum"),
         [](const Dialect&, const Period& p) {
             return PlainSql{{
                 {QStringLiteral(
                      "SELECT c.Date, a.pname, b.iname, b.spsmi, c.rateper, SUM(c.tqty), SUM(c.uqty) FROM royal c "
                      "JOIN pmast a ON a.pcode = c.Pcode JOIN imast b ON b.icode = c.Icode WHERE c.dbc = 'ROYL' AND "
                      "c.Date BETWEEN ? AND ? AND COALESCE(c.tqty, 0) + COALESCE(c.uqty, 0) > 0 GROUP BY c.Date, "
                      "a.pname, b.iname, b.spsmi, c.rateper ORDER BY c.Date, a.pname, b.iname, c.rateper"),
                  {p.from, p.to}}}};
         }},
        // The first quarry's production passes, and each truck's sums.
        {QStringLiteral("rptAvakRegister"),
         [](const Dialect& d, const Period& p) {
             const QVariantList v{p.chosen.value(QStringLiteral("cmbMcode")), p.from, p.to};
             const QString where =
                 QStringLiteral(" WHERE c.dbc = 'PROD' AND c.Mcode = %1 AND c.Date BETWEEN ? AND ? AND %2 > 0")
                     .arg(quarryNamed(), d.numCast(QStringLiteral("c.rpno")));
             return PlainSql{{
                 {QStringLiteral(
                      "SELECT c.Date, c.rpno, c.TrNo, a.pname, m.mname, c.tqty FROM royal c LEFT JOIN pmast a "
                      "ON a.pcode = c.Pcode LEFT JOIN mmast m ON m.mcode = c.Mcode")
                      + where + QStringLiteral(" ORDER BY c.Date, c.rpno"),
                  v},
                 {QStringLiteral("SELECT c.TrNo, COUNT(*), SUM(c.tqty) FROM royal c") + where
                      + QStringLiteral(" GROUP BY c.TrNo"),
                  v}},
                 {{QStringLiteral("Total"), QStringLiteral("Weight (Ton)"), 1, {2}}}};
         }},
        // Every party's trips with material and quarry, and each party's
        // and truck's sums.
        {QStringLiteral("rptCartingStatment"),
         [](const Dialect&, const Period& p) {
             const QVariantList v{p.from, p.to};
             return PlainSql{{
                 {QStringLiteral(
                      "SELECT r.pcode, p.pname, r.trno, r.date, m.mname, r.place, i.iname, r.chlno, r.rateper, "
                      "r.Qty, r.Rate, r.Amount FROM Carting r JOIN pmast p ON p.pcode = r.pcode JOIN imast i ON "
                      "i.icode = r.icode JOIN mmast m ON m.mcode = r.mcode WHERE r.date BETWEEN ? AND ? ORDER BY "
                      "r.pcode, r.trno, r.date"),
                  v},
                 {QStringLiteral(
                      "SELECT r.pcode, r.trno, r.rateper, COUNT(*), SUM(r.Qty), SUM(r.Amount) FROM Carting r "
                      "WHERE r.date BETWEEN ? AND ? GROUP BY r.pcode, r.trno, r.rateper"),
                  v}}};
         }},
        {QStringLiteral("frmPartyCartingStatment"),
         [](const Dialect&, const Period& p) {
             const QVariantList v{p.from, p.to};
             return PlainSql{{
                 {QStringLiteral(
                      "SELECT r.pcode, p.pname, r.date, r.trno, r.place, i.iname, r.chlno, r.rateper, r.Qty, "
                      "r.Rate, r.Amount FROM Carting r JOIN pmast p ON p.pcode = r.pcode JOIN imast i ON i.icode "
                      "= r.icode WHERE r.date BETWEEN ? AND ? ORDER BY r.pcode, r.date"),
                  v},
                 {QStringLiteral("SELECT r.pcode, r.rateper, COUNT(*), SUM(r.Qty), SUM(r.Amount) FROM Carting r WHERE "
                                 "r.date BETWEEN ? AND ? GROUP BY r.pcode, r.rateper"),
                  v}}};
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
