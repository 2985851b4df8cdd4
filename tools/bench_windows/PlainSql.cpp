// The plain SQL of the registers of the weighings and the bills, each
// written as one would by hand from the tables, not from the window's
// statements: the rows listed in the register's order with their masters'
// names read once beside them (the registers sum their rows themselves:
// their totals and summaries are the sums of those rows). The bare reading
// of these beside Detail shows a window whose own statements are planned
// badly or run once a row.
#include "PlainSqlParts.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

namespace bench {

namespace {

// The masters' names, each read once.
const Statement kParties{QStringLiteral("SELECT Id, Name FROM PartyMaster"), {}};
const Statement kItems{QStringLiteral("SELECT Id, Name, Unit FROM ItemMaster"), {}};
const Statement kMines{QStringLiteral("SELECT Id, Name FROM MinesMaster"), {}};
const Statement kOlderParties{QStringLiteral("SELECT pcode, pname FROM pmast"), {}};
const Statement kOlderItems{QStringLiteral("SELECT icode, iname FROM imast"), {}};
const Statement kOlderQuarries{QStringLiteral("SELECT mcode, mname FROM mmast"), {}};

// A register of one book of weighings that have a pass: every row with its
// party and material (the day's and the materials' sums are the rows').
Plain passRegister(const char* book)
{
    return [book](const Dialect& d, const Period& p) {
        return PlainSql{
            {{QStringLiteral(
                  "SELECT r.Date, r.srno, r.PassNo, r.VehicalNo, r.Place, r.PartyMid, r.Imid, r.NetWeightTon, "
                  "r.PassTon, r.DifferenceTon FROM RoyaltyPass r WHERE r.YearId = ? AND r.dbc = ? AND r.Date "
                  "BETWEEN ? AND ? AND %1 > 0 ORDER BY r.Date, r.PassNo")
                  .arg(passNumber(d, QStringLiteral("r.PassNo"))),
              {p.yearCode, QLatin1String(book), p.from, p.to}},
             kParties,
             kItems},
            {{QStringLiteral("Total"), QStringLiteral("Sales Quantity"), 0, {7}},
             {QStringLiteral("Total"), QStringLiteral("Royalty Quantity"), 0, {8}},
             {QStringLiteral("Total"), QStringLiteral("Differ. Quantity"), 0, {9}}}};
    };
}

// The passes or challans of one book with pass tons (the total is theirs).
Plain outwardRegister(const char* book)
{
    return [book](const Dialect&, const Period& p) {
        return PlainSql{
            {{QStringLiteral("SELECT c.Date, c.PassNo, c.VehicalNo, c.Place, c.PartyMid, c.Imid, c.PassTon "
                             "FROM RoyaltyPass c WHERE c.dbc = ? AND c.Date BETWEEN ? AND ? AND c.PassTon > 0 "
                             "ORDER BY c.Date, c.PassNo"),
              {QLatin1String(book), p.from, p.to}},
             kParties,
             kItems},
            {{QString(), QStringLiteral("Quantity"), 0, {6}}}};
    };
}

// The weighbridge statement: every weighing with its weights (the trips
// and the net tons of its total are the rows' count and sum); on the
// server's tables or the local file's (its masters keyed by their codes).
Plain weighings(bool local)
{
    return [local](const Dialect&, const Period& p) {
        return PlainSql{
            {{QStringLiteral("SELECT a.Date, a.srno, a.SSPNo, a.PassNo, a.VehicalNo, a.Place, a.GrossWeight, "
                             "a.TareWeight, a.NetWeight, a.gwdate, a.Gwtime, a.twDate, a.twtime, a.PartyMid, a.Imid, "
                             "a.MMid FROM RoyaltyPass a WHERE a.dbc = ? AND a.Date BETWEEN ? AND ? AND a.NetWeight > 0 "
                             "ORDER BY a.Date, a.srno"),
              {QStringLiteral("RCHL"), p.from, p.to}},
             local ? Statement{QStringLiteral("SELECT Pcode, Pname FROM PartyMaster"), {}} : kParties,
             local ? Statement{QStringLiteral("SELECT Icode, Iname FROM ItemMaster"), {}} : kItems,
             kMines},
            {{QStringLiteral("[0-9]+ Trip"), QStringLiteral("Date"), 0, {}},
             {QStringLiteral("[0-9]+ Trip"), QStringLiteral("Net Wt. (Ton)"), 0, {8}, -1, {}, 1000}}};
    };
}

} // namespace

QString passNumber(const Dialect& d, const QString& column)
{
    return d.isPg() ? QStringLiteral("CAST(NULLIF(split_part(%1, '/', 1), '') AS BIGINT)").arg(column)
                    : QStringLiteral("CAST(%1 AS INTEGER)").arg(column);
}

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
        // The bills' lines with their bill, the rates their royalty and
        // taxes are worked out from (the day's sums are theirs), and the
        // parties' names and GST numbers and the materials' names.
        {QStringLiteral("rptDailySalesWithTax"),
         [](const Dialect&, const Period& p) {
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT d.Date, d.InvoiceNo, d.Pmid, a.Imid, a.Unit, a.RateWithoutTax, a.Qty, a.Amt, "
                       "d.RoyaltyRate, d.VATTaxRate, d.AddiVATTaxRate, a.Vat, a.AddiVat FROM SaleIled a JOIN "
                       "Sale d ON d.Id = a.SaleId WHERE d.Date BETWEEN ? AND ? ORDER BY d.Date, d.InvoiceNo"),
                   {p.from, p.to}},
                  {QStringLiteral("SELECT Id, Name, Gsttinno FROM PartyMaster"), {}},
                  kItems}};
         }},
        {QStringLiteral("rptSalesTaxRegisterGST"),
         [](const Dialect&, const Period& p) {
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT c.Id, c.Date, c.InvoiceNo, c.Pmid, c.TotalTon, c.TotalAmt, c.RoyaltyAmt, c.TaxableAmt, "
                       "c.VATTaxRate, c.AddiVATTaxRate, c.CSTTaxRate, c.VatTaxAmt, c.addiVatTaxAmt, c.CSTTaxAmt, "
                       "c.BillAmt FROM Sale c WHERE c.Date BETWEEN ? AND ? ORDER BY c.Date, c.InvoiceNo"),
                   {p.from, p.to}},
                  {QStringLiteral("SELECT Id, Name, Gsttinno, StateNo, StateName FROM PartyMaster"), {}}},
                 {{QStringLiteral("Grand Total"), QStringLiteral("Basic Amount"), 0, {5}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Royalty Amount"), 0, {6}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Taxable Amount"), 0, {7}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Bill Amount"), 0, {14}},
                  {QStringLiteral("Grand Total"), QStringLiteral("Total Ton"), 0, {4}}}};
         }},
        // The trips of the period but the plants' (the rows of a pass and
        // of its parts "<pass>/<n>" one trip, a row without a pass a trip
        // of its own, rows without a quantity none), each with its day,
        // truck and party (the least of its rows' keys) and its quantity of
        // each material, named by short name after the grouping.
        {QStringLiteral("rptSalesItemHori"),
         [](const Dialect& d, const Period& p) {
             const QString pass = d.isPg() ? QStringLiteral("split_part(TRIM(r.rpno), '/', 1)")
                                           : QStringLiteral("CASE WHEN instr(TRIM(r.rpno), '/') > 0 THEN "
                                                            "substr(TRIM(r.rpno), 1, instr(TRIM(r.rpno), '/') - 1) "
                                                            "ELSE TRIM(r.rpno) END");
             return PlainSql{
                 {{QStringLiteral(
                       "SELECT g.tripday, g.pass, g.truck, g.party, i.SIname, g.qty FROM (SELECT MIN(t.Date) AS "
                       "tripday, t.pass, "
                       "MIN(t.TrNo) AS truck, MIN(t.Pcode) AS party, t.Icode, SUM(t.tqty) AS qty, MIN(t.Id) AS firstid "
                       "FROM (SELECT r.Id, r.Date, r.TrNo, r.Pcode, r.Icode, r.tqty, COALESCE(%1, '') AS pass FROM "
                       "royal r WHERE r.Date BETWEEN ? AND ? AND r.Pcode IN (SELECT pcode FROM pmast WHERE Plant IS "
                       "NULL OR Plant = 0) AND COALESCE(r.tqty, 0) <> 0) t GROUP BY t.pass, CASE WHEN t.pass = '' "
                       "THEN t.Id END, t.Icode) g LEFT JOIN imast i ON i.icode = g.Icode ORDER BY g.tripday, g.firstid")
                       .arg(pass),
                   {p.from, p.to}},
                  kOlderParties},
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
                     .arg(quarryNamed(), passNumber(d, QStringLiteral("c.rpno")));
             return PlainSql{{{QStringLiteral("SELECT c.Date, c.rpno, c.TrNo, c.Pcode, c.Mcode, c.tqty FROM royal c")
                                   + where + QStringLiteral(" ORDER BY c.Date, c.rpno"),
                               v},
                              {QStringLiteral("SELECT c.TrNo, COUNT(*), SUM(c.tqty) FROM royal c") + where
                                   + QStringLiteral(" GROUP BY c.TrNo ORDER BY c.TrNo"),
                               v},
                              kOlderParties,
                              kOlderQuarries},
                             {{QStringLiteral("Total"), QStringLiteral("Weight (Ton)"), 0, {5}}}};
         }},
        // Every party's trips with truck, material and quarry, read as the
        // period gives them (the statements sum each party's and truck's
        // trips themselves, the parties by name: a sort of the year by
        // name is none of the figures' cost).
        {QStringLiteral("rptCartingStatment"),
         [](const Dialect&, const Period& p) {
             return PlainSql{
                 {{QStringLiteral("SELECT r.pcode, r.trno, r.date, r.mcode, r.place, r.icode, r.chlno, "
                                  "r.rateper, r.Qty, r.Rate, r.Amount FROM Carting r WHERE r.date BETWEEN ? "
                                  "AND ?"),
                   {p.from, p.to}},
                  kOlderParties,
                  kOlderItems,
                  kOlderQuarries}};
         }},
        // Every party's trips by date, the same way.
        {QStringLiteral("frmPartyCartingStatment"),
         [](const Dialect&, const Period& p) {
             return PlainSql{{{QStringLiteral("SELECT r.pcode, r.date, r.trno, r.place, r.icode, r.chlno, r.rateper, "
                                              "r.Qty, r.Rate, r.Amount FROM Carting r WHERE r.date BETWEEN ? AND ?"),
                               {p.from, p.to}},
                              kOlderParties,
                              kOlderItems}};
         }},
        // The older bills with their lines, and their parties' names,
        // account types and remarks.
        {QStringLiteral("rptSalesSummary"),
         [](const Dialect&, const Period& p) {
             return PlainSql{{{QStringLiteral("SELECT s.Date, s.Invno, s.Pcode, s.RMK1, s.Amount, l.Qty, l.rateper, "
                                              "l.spsmi FROM Sale s LEFT JOIN iled l ON l.dbc = 'SALE' AND l.Invno = "
                                              "s.Invno WHERE s.Date BETWEEN ? AND ? ORDER BY s.Date, s.Invno"),
                               {p.from, p.to}},
                              {QStringLiteral("SELECT pcode, pname, actype FROM pmast"), {}}},
                             {{QStringLiteral("Grand Total"), QStringLiteral("Amount"), 0, {4}}}};
         }},
        // The purchase bills of parties with a GST number, with their tax
        // slots; the parties' names, numbers and states.
        {QStringLiteral("rptPurcTaxRegisterGST"),
         [](const Dialect&, const Period& p) {
             QString taxSlots;
             for (int n = 1; n <= 7; ++n)
                 taxSlots += QStringLiteral(", c.vaton%1, c.vatp%1, c.vata%1, c.avatp%1, c.avata%1").arg(n);
             return PlainSql{
                 {{QStringLiteral("SELECT c.InvNo, c.Bill_No, c.Date, c.PCode, c.CGST_A, c.SGST_A, c.IGST_A") + taxSlots
                       + QStringLiteral(" FROM Purc c WHERE c.Dbc = 'PURC' AND c.Date BETWEEN ? AND ? AND c.PCode IN "
                                        "(SELECT pcode FROM pmast WHERE GSTNo <> '') ORDER BY c.InvNo"),
                   {p.from, p.to}},
                  {QStringLiteral(
                       "SELECT p.pcode, p.pname, p.GSTNo, s.Name FROM pmast p LEFT JOIN StateMast s ON s.Id = "
                       "p.StateCode"),
                   {}}},
                 {{QStringLiteral("Grand Total"), QStringLiteral("Taxable Amount"), 0, {7, 12, 17, 22, 27, 32, 37}}}};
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
