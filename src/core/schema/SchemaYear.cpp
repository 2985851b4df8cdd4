// Tables of the year database: the masters, the weighings (RoyaltyPass), the
// sales bills, the report settings and the older document-coded tables that
// the bill generation, ledger posting and older reports share.
#include "Schema.h"

#include <list>
#include <string>

namespace schema {

using T = ColType;

namespace {

// Joins two column lists into a new one, the left list's columns first. yearTables() uses it to
// append the slots from taxSlots() to the columns written out for Sale, CSAL, crnt and Purc. Those
// lists spell out std::vector<Col>{...} because a bare braced list cannot be an operand of +. The
// left list is taken by value, so neither caller's list is changed. The unnamed namespace keeps
// this operator local to the file: the one of the same form in schema::parts is a separate
// function, and a change here does not reach it.
std::vector<Col> operator+(std::vector<Col> a, const std::vector<Col>& b)
{
    // Appending keeps both orders, and so fixes the column positions. For crnt, 14 written columns
    // and the 35 of taxSlots(7) make 49, with vaton1 the fifteenth. An empty b leaves the list as
    // it was. As a is this function's own copy, b can never be the same vector, not even when a
    // caller adds a list to itself, so the iterators into b stay valid if a has to grow.
    a.insert(a.end(), b.begin(), b.end());
    // A by-value parameter is moved out on return, so the joined list is not copied a second time.
    return a;
}

// The GST rate slots of the older bill tables: slot n keeps vaton<n>
// (taxable amount), vatp<n> and avatp<n> (the two percentages) and vata<n>
// and avata<n> (the two tax amounts).
std::vector<Col> taxSlots(int count)
{
    // A list never moves its elements, so a pointer from c_str() stays good while later names are
    // added. In a std::vector<std::string> a growing buffer would move the strings, and short ones
    // such as "vatp1" usually keep their characters inside the string object, which would leave
    // earlier columns pointing at freed memory. Nothing is ever removed. The four calls in
    // yearTables() ask for 5, 4, 7 and 7 slots, so the list ends with 23 * 5 = 115 names, "vaton1"
    // among them four times, once per table.
    static std::list<std::string> names; // the column names must outlive the tables
    // Builds the name, stores it and returns a pointer to the stored text: name("vatp", 3) gives
    // "vatp3". The pointer has to come from the element emplace_back returns, since the joined
    // temporary is gone at the end of the statement. The lambda needs no capture because names is
    // static. Adding to the list takes no lock; the calls in this file all run inside the one-time
    // initialisation of the table list in yearTables(), which lets one thread through. A call from
    // anywhere else would need its own protection.
    auto name = [](const char* stem, int n) { return names.emplace_back(stem + std::to_string(n)).c_str(); };
    // Collects the columns in the order they are pushed, which is the order they take at the end
    // of the table. A count of 0 or less skips the loop and gives an empty list, which operator+
    // appends without effect.
    std::vector<Col> c;
    // Slots count from 1, and count itself is included: taxSlots(2) gives vaton1, vatp1, vata1,
    // avatp1, avata1 and then the same five ending in 2, ten columns in all. The number also keeps
    // the slot names apart from the plain columns of the older tables: crnt has a vaton of its own
    // beside vaton1 to vaton7. Raising a count in yearTables() adds five columns per slot to that
    // table.
    for (int n = 1; n <= count; ++n) {
        // The amount the slot's two taxes are reckoned on comes first, so each slot opens with its
        // base. Only name and type are given here; the size, the default and the flags that other
        // columns spell out are left at their initial values, so a slot column carries no "0"
        // default as pdamt in gl_led does.
        c.push_back({name("vaton", n), T::Money});
        // Percentages take T::Rate and amounts T::Money, here as in the written-out tables, where
        // st_p is a rate and st_a an amount. Keep the two types apart when a column is added to
        // the slot.
        c.push_back({name("vatp", n), T::Rate});
        // The first tax amount stands directly behind its own percentage. The columns run
        // percentage, amount, percentage, amount, and not both percentages and then both amounts,
        // which matters to anything that reads or writes these tables by position.
        c.push_back({name("vata", n), T::Money});
        // The second tax repeats the pair under the stem with a leading a. The stems differ before
        // the number is added, so no two of a slot's five names can meet.
        c.push_back({name("avatp", n), T::Rate});
        // Last column of the slot; the next push is vaton of the following number. A further
        // column per slot would go here to leave the order inside a slot as it is, though each
        // later slot would still shift by one place.
        c.push_back({name("avata", n), T::Money});
    }
    // The vector leaves the function, but its columns still point at the texts held in names. They
    // may be copied freely, as operator+ does, because a copied column carries the same pointer
    // and names lives until the program ends.
    return c;
}

// A list master: one Name column, no key, replaced whole on every save.
Table nameList(const char* name) { return {name, {{"Name", T::Text, 50}}, {}, {}}; }

} // namespace

// One row per weighing. Master.db keeps a copy with the same columns for the
// offline challans, so the local list takes its columns from here.
const std::vector<Col>& royaltyPassColumns()
{
    // Built at the first call and kept. Being local to the function, it is ready whenever another
    // file asks, so localTables() does not depend on the order in which files initialise their
    // statics. A column added, renamed or moved here changes the server's table and the one in
    // Master.db together. The indexes name their columns as plain strings, so the compiler will
    // not notice a renamed PartyMid or ImportKey; change the index lists with it. Id lacks the
    // second true that SaleIled's database-numbered Id has, so whoever writes a row supplies its
    // number.
    static const std::vector<Col> c = {
        {"Id", T::Int, 0, nullptr, true}, {"srno", T::Text, 10}, {"Date", T::Date},
        {"VehicalNo", T::Text, 50}, {"VmCid", T::Int}, {"Placemid", T::Int}, {"MMid", T::Int},
        {"PartyMid", T::Int}, {"PartyName", T::Text, 100}, {"PlantMid", T::Int}, {"Imid", T::Int},
        {"ItemName", T::Text, 100}, {"PassNo", T::Text, 30}, {"challantype", T::Text, 20},
        {"GrossWeight", T::Double}, {"TareWeight", T::Double}, {"NetWeight", T::Double},
        {"NetWeightTon", T::Qty}, {"PassTon", T::Qty}, {"DifferenceTon", T::Qty}, {"CashPmid", T::Int},
        {"gwdate", T::Date}, {"Gwtime", T::Text, 10}, {"twDate", T::Date}, {"twtime", T::Text, 10},
        // No default: an inward pass keeps it empty and is never billed;
        // a challan is written with "-" until a bill takes it.
        {"InvoiceNo", T::Text, 50}, {"RatePerTon", T::Money}, {"Amount", T::Money},
        {"WRatePerTon", T::Money}, {"WAmount", T::Money}, {"DriverName", T::Text, 100},
        {"licNo", T::Text, 50}, {"transname", T::Text, 100}, {"VhlType", T::Text, 100},
        {"DelAddress", T::Text, 200}, {"DelDist", T::Text, 50}, {"DelVillage", T::Text, 100},
        {"DelTaluka", T::Text, 50}, {"SSPRANGE", T::Text, 50}, {"SSPNo", T::Text, 30},
        {"Place", T::Text, 100}, {"totalkm", T::Double}, {"VmIid", T::Int}, {"AvakFromStock", T::Flag},
        {"WeightID", T::Text, 10}, {"YearId", T::Text, 10}, {"dbc", T::Text, 10}, {"IO", T::Text, 5},
        {"PrintStatus", T::Flag, 0, "0"},
        {"ImportKey", T::Text, 40}, // an offline weighing's own key: copied to the server at most once
        // An offline weighing's company and year, whose master copies gave
        // its keys; the import files it only there. Empty on rows written
        // online and on offline rows of older versions.
        {"CompanyCode", T::Int}, {"MasterYear", T::Text, 10},
    };
    // Returns a reference to the one shared list, valid until the program ends. yearTables() and
    // localTables() each build their own RoyaltyPass entry from it, with different indexes, so an
    // index belongs in those entries and not here.
    return c;
}

// Gives the year database's tables as one list. An entry holds the table's name, its columns, its
// key columns and its indexes; empty braces in third place mean no key constraint, and true after
// an index's columns makes it unique. In use these tables share a database with those of
// mainTables(), so a new name must not occur in either list, also not in another letter case.
// Master.db has tables of the same names, such as PartyMaster and ItemMaster, with other columns;
// those are declared in localTables() and do not follow a change made here.
const std::vector<Table>& yearTables()
{
    // Filled once, at the first call; a second thread arriving meanwhile waits until the list is
    // complete. Filling it calls royaltyPassColumns(), nameList() and taxSlots(), and none of
    // these may call yearTables() in turn, since the list would still be under construction. The
    // name store in taxSlots() is finished before this list is, so at program end it is destroyed
    // after it and no column is left with a dead name. Rows with an empty key column stay out of a
    // unique index: weighings without an ImportKey can be many, while two rows with the same one
    // are refused.
    static const std::vector<Table> t = {
        // --- masters ---
        {"PartyMaster",
         {{"Id", T::Int, 0, nullptr, true}, {"AcType", T::Int}, {"Name", T::Text, 100},
          {"Add1", T::Text, 100}, {"Add2", T::Text, 100}, {"Add3", T::Text, 100}, {"City", T::Text, 100},
          {"StateName", T::Text, 50}, {"StateNo", T::Text, 10}, {"PhoneNo", T::Text, 100},
          {"PinCode", T::Text, 6}, {"MobileNo", T::Text, 100}, {"Email", T::Text, 100},
          {"Gsttinno", T::Text, 30}, {"PanNo", T::Text, 30}, {"isPlant", T::Flag, 0, "0"},
          {"OpeningStock", T::Qty}, {"invtype", T::Text, 5}, {"Tcs_P", T::Rate, 0, "0"}},
         {"Id"},
         {{{"Name"}}}},
        {"ItemMaster",
         {{"Id", T::Int, 0, nullptr, true}, {"Name", T::Text, 100}, {"ShortName", T::Text, 20},
          {"HSNCODE", T::Text, 30}, {"GST_P", T::Rate}, {"SGST_P", T::Rate}, {"CGST_P", T::Rate},
          {"VAT_P", T::Rate}, {"Addi_P", T::Rate}, {"ItemType", T::Text, 20}, {"OrderNo", T::Int},
          {"SalesRate", T::Money}, {"Unit", T::Text, 20}},
         {"Id"},
         {{{"Name"}}}},
        {"MinesMaster",
         {{"Id", T::Int, 0, nullptr, true}, {"Name", T::Text, 100}, {"LeaseDtNo", T::Text, 100},
          {"LeasePlace", T::Text, 50}, {"Gam", T::Text, 50}, {"Taluka", T::Text, 50},
          {"OpeningStock", T::Qty}, {"MergeMinesID", T::Int, 0, "0"}, {"WebLogin", T::Text, 100},
          {"WebPw", T::Text, 300}, {"WebLink", T::Text, 200}, {"MobileNo", T::Text, 50},
          {"OnlinePassYn", T::Flag, 0, "0"}},
         {"Id"},
         {}},
        {"PlaceMaster", {{"Id", T::Int, 0, nullptr, true}, {"Name", T::Text, 50}}, {"Id"}, {}},
        {"VehicalMasterC",
         {{"Id", T::Int, 0, nullptr, true}, {"VehicalNo", T::Text, 50}, {"TareWeight", T::Double},
          {"Pmid", T::Int, 0, "0"}, {"owntruck", T::Int, 0, "0"}, {"OwnerMobileNo", T::Text, 50}},
         {"Id"},
         {{{"VehicalNo"}}}},
        {"VehicalMasterI",
         {{"Id", T::Int, 0, nullptr, true}, {"VehicalNo", T::Text, 50}, {"TareWeight", T::Double},
          {"Pmid", T::Int, 0, "0"}, {"owntruck", T::Int, 0, "0"}, {"OwnerMobileNo", T::Text, 50}},
         {"Id"},
         {{{"VehicalNo"}}}},
        {"StateMast",
         {{"Id", T::Int, 0, nullptr, true}, {"Name", T::Text, 50}, {"StateNo", T::Text, 10}},
         {"Id"},
         {}},
        {"GstType",
         {{"ID", T::Int, 0, nullptr, true}, {"Type", T::Int}, {"Tname", T::Text, 50}, {"stp", T::Rate},
          {"Cstp", T::Rate}, {"vatyn", T::Flag, 0, "0"}, {"cstyn", T::Flag, 0, "0"}, {"scp", T::Rate},
          {"form", T::Text, 20}, {"CUser", T::Text, 30}, {"CDate", T::Date}},
         {"ID"},
         {}},
        {"GstTypeC",
         {{"ID", T::Int, 0, nullptr, true}, {"Type", T::Int}, {"Tname", T::Text, 50}, {"stp", T::Rate},
          {"Cstp", T::Rate}, {"vatyn", T::Flag, 0, "0"}, {"cstyn", T::Flag, 0, "0"}, {"scp", T::Rate},
          {"form", T::Text, 20}, {"CUser", T::Text, 30}, {"CDate", T::Date}, {"HSNCODE", T::Text, 30},
          {"GST_P", T::Rate}, {"SGST_P", T::Rate}, {"CGST_P", T::Rate}, {"IncGSTyn", T::Flag, 0, "0"}},
         {"ID"},
         {}},
        // The GST rates in list order; the columns in the order of the
        // GST master's insert.
        {"GstTax",
         {{"SrNo", T::Int, 0, nullptr, true}, {"TaxName", T::Text, 50}, {"Tax_P", T::Rate},
          {"Tax_P1", T::Rate}, {"GST_P", T::Rate}},
         {"SrNo"},
         {}},
        // A plant may have two rows for a year; the stock statement takes one.
        {"PlantOpStk",
         {{"Id", T::Int, 0, nullptr, true}, {"PlantMid", T::Int}, {"YearId", T::Text, 10},
          {"OpeningStock", T::Qty}},
         {"Id"},
         {{{"PlantMid", "YearId"}}}},
        nameList("DistMast"),
        nameList("TalukaMast"),
        nameList("DCAppNo"),
        nameList("SSPRange"),
        {"termss", {{"Term", T::Text, 100}}, {}, {}},
        // Party rates by date, read by the challan window and the sales
        // statements; rows come from outside the system.
        {"RateMaster",
         {{"Pmid", T::Int}, {"ImId", T::Int}, {"Unit", T::Text, 20}, {"Date", T::Date},
          {"RateWithTax", T::Money}, {"RateWithoutTax", T::Money}},
         {},
         {{{"Pmid", "ImId", "Date"}}}},
        {"Locking",
         {{"DBC", T::Text, 10, nullptr, true}, {"Lock", T::Flag, 0, "0"}, {"FDate", T::Date},
          {"tDate", T::Date}},
         {"DBC"},
         {}},

        // --- weighings ---
        // Serials are numbered per document code and year; the unique index
        // keeps two stations from saving the same one.
        {"RoyaltyPass",
         royaltyPassColumns(),
         {"Id"},
         {{{"dbc", "YearId", "srno"}, true},
          {{"Date"}},
          {{"PartyMid"}},
          {{"PlantMid"}},
          {{"MMid"}},
          {{"VehicalNo"}},
          {{"InvoiceNo"}},
          // The bill generation's party list and a party's unbilled
          // challans of a period; a bill's challans by its number.
          {{"YearId", "InvoiceNo", "Date"}},
          {{"PartyMid", "InvoiceNo", "Date"}},
          {{"ImportKey"}, true}}},

        // --- sales bills: the current column set, then the older one ---
        {"Sale",
         std::vector<Col>{
             {"Id", T::Int, 0, nullptr, true}, {"YearId", T::Text, 10}, {"InvoiceType", T::Text, 30},
             {"InvId", T::Int}, {"InvoiceNo", T::Text, 30}, {"Date", T::Date}, {"Pmid", T::Int},
             {"FromDate", T::Date}, {"ToDate", T::Date}, {"Tmid", T::Int}, {"Remark1", T::Text, 200},
             {"Remark2", T::Text, 200}, {"VehicalNo", T::Text, 50}, {"rpno", T::Text, 100},
             {"totalTrips", T::Int}, {"TotalTon", T::Qty}, {"TotalAmt", T::Money}, {"RoyaltyRate", T::Money},
             {"RoyaltyAmt", T::Money}, {"OtherAmt", T::Money}, {"TaxableAmt", T::Money},
             {"VATTaxRate", T::Rate}, {"AddiVATTaxRate", T::Rate}, {"CSTTaxRate", T::Rate},
             {"VatTaxAmt", T::Money}, {"addiVatTaxAmt", T::Money}, {"CSTTaxAmt", T::Money},
             {"RoundOffAmt", T::Money}, {"BillAmt", T::Money}, {"BillAmtInWords", T::Text, 250},
             {"SmsSent", T::Text, 5}, {"EmailSent", T::Text, 5},
             // e-invoice and TCS columns (added at login to an older table)
             {"EWayBillNo", T::Text, 30}, {"IRN", T::Text, 200}, {"AckNo", T::Text, 50},
             {"SignedQRCode", T::Memo}, {"AckDate", T::DateTime}, {"Tcs_P", T::Rate, 0, "0"},
             {"Tcs_A", T::Money, 0, "0"},
             // older column set (cash bills and the older bill generations)
             {"dbc", T::Text, 10}, {"invtype", T::Text, 5}, {"Invno", T::Text, 30}, {"Pcode", T::Int},
             {"PCodeC", T::Int}, {"Type", T::Int}, {"FDate", T::Date}, {"tDate", T::Date},
             {"Chlno", T::Text, 100}, {"TrNo", T::Text, 50}, {"Place", T::Text, 100}, {"Trips", T::Int},
             {"Ent", T::Text, 5}, {"NT", T::Text, 5}, {"BillBookNo", T::Int}, {"Terms", T::Int},
             {"Rmk", T::Text, 200}, {"RMK1", T::Text, 200}, {"Rmk2", T::Text, 200}, {"SmsYn", T::Int},
             {"CashBill", T::Int}, {"cashcode", T::Int}, {"bamt", T::Money}, {"RGST_P", T::Rate},
             {"RGST_A", T::Money}, {"DMF_P", T::Rate}, {"DMF_A", T::Money}, {"dis_p", T::Rate},
             {"dis_a", T::Money}, {"Exc_P", T::Money}, {"EXC_A", T::Money}, {"Frt_A", T::Money},
             {"Oth_D", T::Text, 100}, {"oth_a", T::Money}, {"st_p", T::Rate}, {"St_a", T::Money},
             {"AST_P", T::Rate}, {"ast_a", T::Money}, {"cst_p", T::Rate}, {"cst_a", T::Money},
             {"VatOn", T::Money}, {"IGST_A", T::Money}, {"SGst_A", T::Money}, {"CGst_A", T::Money},
             {"Amount", T::Money}, {"Round", T::Money}, {"Transport", T::Text, 100}, {"VehNo", T::Text, 50}}
             + taxSlots(5),
         {"Id"},
         // Bills of the current set are numbered per year (the older set
         // leaves YearId empty, which no unique index counts).
         {{{"YearId", "InvId"}, true},
          {{"YearId", "InvoiceNo"}, true},
          {{"Date"}},
          {{"Pmid"}},
          {{"dbc", "Invno"}}}},
        // Bill lines, numbered by the database in the order they are written.
        {"SaleIled",
         {{"Id", T::Int, 0, nullptr, true, true}, {"SaleId", T::Int}, {"Imid", T::Int}, {"Qty", T::Qty},
          {"Unit", T::Text, 20}, {"RateWithTax", T::Money}, {"RateWithoutTax", T::Rate}, {"Amt", T::Money},
          {"RpDate", T::Text, 10}, {"rpno", T::Text, 30}, {"Vat", T::Rate}, {"AddiVat", T::Rate}},
         {"Id"},
         {{{"SaleId"}}, {{"Imid"}}}},

        // --- report settings ---
        {"tbReportDate",
         std::vector<Col>{
             {"Report", T::Text, 100, nullptr, true}, {"FromDate", T::Date}, {"ToDate", T::Date},
             {"Printer", T::Int}, {"PaperSize", T::Int}, {"orien", T::Text, 5}, {"FontSize", T::Double},
             {"Draft", T::Flag}, {"companyaddress", T::Flag}, {"conamesecondpage", T::Flag},
             {"reportdate", T::DateTime}, {"printdate", T::Flag}, {"pwidth", T::Int},
             {"rowsaperate", T::Flag}, {"colsaperate", T::Flag}, {"LMargin", T::Text, 20},
             {"FontName", T::Text, 100}, {"CoCode", T::Int}, {"YearId", T::Int},
             {"CompanyFont", T::Text, 100}, {"AddressFont", T::Text, 100}, {"YearFont", T::Text, 100},
             {"TitleFont", T::Text, 100}, {"ParameterFont", T::Text, 100},
             {"CompanySize", T::Double}, {"AddressSize", T::Double}, {"YearSize", T::Double},
             {"TitleSize", T::Double}, {"ParameterSize", T::Double},
             {"CompanyBold", T::Flag}, {"CompanyItalic", T::Flag}, {"CompanyUnderline", T::Flag},
             {"AddressBold", T::Flag}, {"AddressItalic", T::Flag}, {"AddressUnderline", T::Flag},
             {"YearBold", T::Flag}, {"YearItalic", T::Flag}, {"YearUnderline", T::Flag},
             {"TitleBold", T::Flag}, {"TitleItalic", T::Flag}, {"TitleUnderline", T::Flag},
             {"ParameterBold", T::Flag}, {"ParameterItalic", T::Flag}, {"ParameterUnderline", T::Flag}},
         {"Report"},
         {}},
        // Rows added by the column-design save carry no srno: not a key.
        {"tbReportDesign",
         {{"Report", T::Text, 100}, {"srno", T::Int}, {"Field", T::Text, 100}, {"Width", T::Int},
          {"Show", T::Flag}, {"colno", T::Int}},
         {},
         {{{"Report"}}}},
        {"gridformat",
         {{"Report", T::Text, 100, nullptr, true}, {"alt_clr", T::Flag}, {"grd_line", T::Flag},
          {"Gridlines", T::Int}, {"FontName", T::Text, 100}, {"FontSize", T::Double}, {"ForColor", T::Int},
          {"BackColor", T::Int}},
         {"Report"},
         {}},
        {"ModuleRmks",
         {{"ModuleName", T::Text, 100}, {"FieldName", T::Text, 100}, {"Value", T::Text, 200}},
         {},
         {{{"ModuleName", "FieldName"}}}},
        {"Masters",
         {{"MasterName", T::Text, 100}, {"FieldName", T::Text, 100}, {"Value", T::Text, 200}},
         {},
         {}},

        // --- older document-coded tables ---
        {"royal",
         {{"Id", T::Int, 0, nullptr, true}, {"dbc", T::Text, 10}, {"Date", T::Date}, {"invno", T::Text, 30},
          {"YearId", T::Text, 10}, {"rpno", T::Text, 100}, {"chlno", T::Text, 30}, {"ChlnType", T::Text, 5},
          {"PartyCode", T::Int}, {"Pcode", T::Int}, {"cashcode", T::Int}, {"Mcode", T::Int},
          {"Icode", T::Int}, {"TrNo", T::Text, 50}, {"DName", T::Text, 100}, {"Place", T::Text, 100},
          {"DelAddress", T::Text, 200}, {"delat", T::Text, 100}, {"slipno", T::Text, 30}, {"bno", T::Text, 30},
          {"SSPNo", T::Text, 30}, {"gWt", T::Double}, {"tWT", T::Double}, {"nwt", T::Double},
          {"tqty", T::Qty}, {"Qty", T::Qty}, {"uqty", T::Qty}, {"BTQty", T::Qty}, {"Bras", T::Qty},
          {"Part1Qty", T::Qty}, {"Fara", T::Int}, {"FromPass", T::Text, 30}, {"toPass", T::Text, 30},
          {"LessStock", T::Flag, 0, "0"}, {"rateper", T::Text, 5}, {"Rate", T::Money}, {"amount", T::Money},
          {"Rmk", T::Text, 200}, {"RMK1", T::Text, 200}, {"Rmk2", T::Text, 200}, {"BILLNO", T::Text, 30},
          {"INCUPL", T::Flag, 0, "0"}, {"OnlyCarting", T::Flag, 0, "0"}, {"Outdate", T::Date},
          {"Outtime", T::Text, 10}, {"InDate", T::Date}, {"Intime", T::Text, 10},
          {"UserName", T::Text, 30}, {"PrintStatus", T::Flag, 0, "0"}},
         {"Id"},
         {{{"dbc", "Date"}}, {{"invno"}}, {{"Pcode"}}, {{"Mcode"}}}},
        {"pmast",
         {{"pcode", T::Int, 0, nullptr, true}, {"pname", T::Text, 100}, {"GSTNo", T::Text, 30},
          {"tinno", T::Text, 30}, {"PanNo", T::Text, 30}, {"actype", T::Int}, {"ctcode", T::Int},
          {"Ctname", T::Text, 100}, {"StateCode", T::Int}, {"Plant", T::Flag, 0, "0"}, {"Opstk", T::Qty},
          {"Add1", T::Text, 100}, {"Add2", T::Text, 100}, {"Add3", T::Text, 100}, {"fixpcode", T::Text, 10},
          {"opbal", T::Money, 0, "0"}, {"debit", T::Money, 0, "0"}, {"credit", T::Money, 0, "0"},
          {"clbal", T::Money, 0, "0"}, {"Gcoded", T::Text, 10}, {"Gcodec", T::Text, 10},
          {"Phone", T::Text, 100}, {"PinCode", T::Text, 10}, {"TINDATE", T::Date}, {"invtype", T::Text, 5}},
         {"pcode"},
         {{{"actype"}}}},
        {"imast",
         {{"icode", T::Int, 0, nullptr, true}, {"iname", T::Text, 100}, {"SIname", T::Text, 20},
          {"OrderNo", T::Int}, {"spsmi", T::Text, 5}, {"SALESRATE", T::Money}, {"vattax", T::Rate},
          {"vattax1", T::Rate}, {"HsnCode", T::Text, 30}, {"GST_P", T::Rate}, {"Unit", T::Text, 20}},
         {"icode"},
         {}},
        {"mmast",
         {{"mcode", T::Int, 0, nullptr, true}, {"mname", T::Text, 100}, {"Mcode1", T::Int}, {"opstk", T::Qty},
          {"MsrNo", T::Text, 100}, {"Place", T::Text, 100}, {"Gam", T::Text, 100}, {"Tal", T::Text, 100}},
         {"mcode"},
         {}},
        {"RATEMAST",
         {{"PCODE", T::Int}, {"icode", T::Int}, {"RatePer", T::Text, 5}, {"date", T::Date}, {"Rate", T::Money}},
         {},
         {{{"PCODE", "icode"}}}},
        {"iled",
         {{"MastId", T::Int}, {"dbc", T::Text, 10}, {"Invno", T::Text, 30}, {"Date", T::Date},
          {"srno", T::Int}, {"Pcode", T::Int}, {"Icode", T::Int}, {"STATNO", T::Text, 100}, {"Qty", T::Qty},
          {"Rate1", T::Money}, {"Rate", T::Rate}, {"Iamt", T::Money}, {"Tax_P", T::Rate}, {"Tax1_P", T::Rate},
          {"Tax2_P", T::Rate}, {"tax_a", T::Money}, {"grossamt", T::Money}, {"IO", T::Text, 5},
          {"Site", T::Text, 100}, {"rateper", T::Text, 5}, {"spsmi", T::Text, 5}, {"HSNCODE", T::Text, 30},
          {"DummyInv", T::Text, 30}},
         {},
         {{{"dbc", "Invno"}}, {{"dbc", "MastId"}}}},
        {"CSAL",
         std::vector<Col>{
             {"Id", T::Int, 0, nullptr, true}, {"dbc", T::Text, 10}, {"Invno", T::Text, 30}, {"Date", T::Date},
             {"TrNo", T::Text, 50}, {"FDate", T::Date}, {"tDate", T::Date}, {"BillBookNo", T::Text, 30},
             {"Type", T::Int}, {"Pcode", T::Int}, {"PCodeC", T::Int}, {"ccode", T::Int}, {"bamt", T::Money},
             {"Oth_D", T::Text, 100}, {"oth_a", T::Money}, {"st_p", T::Rate}, {"st_a", T::Money},
             {"cst_p", T::Rate}, {"cst_a", T::Money}, {"VatOn", T::Money}, {"IGST_A", T::Money},
             {"SGst_A", T::Money}, {"CGst_A", T::Money}, {"Terms", T::Int}, {"Round", T::Money},
             {"Ent", T::Text, 5}, {"Amount", T::Money}, {"Rmk", T::Text, 200}, {"RMK1", T::Text, 200},
             {"Place", T::Text, 100}, {"SmsYn", T::Int}, {"invtype", T::Text, 5}}
             + taxSlots(4),
         {"Id"},
         {{{"dbc", "Invno"}}, {{"Date"}}}},
        {"ciled",
         {{"MastId", T::Int}, {"dbc", T::Text, 10}, {"Invno", T::Text, 30}, {"Date", T::Date},
          {"srno", T::Int}, {"IName", T::Text, 100}, {"Site", T::Text, 100}, {"TrNo", T::Text, 50},
          {"Trip", T::Int}, {"Qty", T::Qty}, {"rateper", T::Text, 20}, {"Rate1", T::Money}, {"Rate", T::Rate},
          {"Iamt", T::Money}, {"Tax_P", T::Rate}, {"Tax1_P", T::Rate}, {"Tax2_P", T::Rate}, {"Pcode", T::Int}},
         {},
         {{{"dbc", "MastId"}}}},
        {"crnt",
         std::vector<Col>{
             {"id", T::Int, 0, nullptr, true}, {"type", T::Int}, {"invno", T::Text, 30}, {"date", T::Date},
             {"pcode", T::Int}, {"pcodec", T::Int}, {"bamt", T::Money}, {"vaton", T::Money},
             {"amount", T::Money}, {"frt_a", T::Money}, {"round", T::Money}, {"SGST_A", T::Money},
             {"CGST_A", T::Money}, {"IGST_A", T::Money}}
             + taxSlots(7),
         {"id"},
         {{{"date"}}}},
        {"Purc",
         std::vector<Col>{
             {"id", T::Int, 0, nullptr, true}, {"InvNo", T::Text, 30}, {"Bill_No", T::Text, 30},
             {"Date", T::Date}, {"Dbc", T::Text, 10}, {"PCode", T::Int}, {"Type", T::Int}, {"Amount", T::Money},
             {"CGST_A", T::Money}, {"SGST_A", T::Money}, {"IGST_A", T::Money}, {"CESS_A", T::Money}}
             + taxSlots(7),
         {"id"},
         {{{"Date"}}}},
        // Older debit notes: only the tax-type check reads them.
        {"DBNT",
         {{"id", T::Int, 0, nullptr, true}, {"dbc", T::Text, 10}, {"invno", T::Text, 30}, {"date", T::Date},
          {"pcode", T::Int}, {"pcodec", T::Int}, {"Type", T::Int}, {"amount", T::Money}},
         {"id"},
         {}},
        {"gl_led",
         {{"mastid", T::Int}, {"invno", T::Text, 30}, {"dbc", T::Text, 10}, {"pcode", T::Int},
          {"pcodec", T::Int}, {"nt", T::Text, 5}, {"amount", T::Money}, {"billno", T::Text, 30},
          {"date", T::Date}, {"duedate", T::Date}, {"rmk", T::Text, 200}, {"rmk1", T::Text, 200},
          {"rmk2", T::Text, 200}, {"pdamt", T::Money, 0, "0"}, {"kasar_a", T::Money, 0, "0"},
          {"DummyInv", T::Text, 30}},
         {},
         {{{"dbc", "mastid"}}, {{"dbc", "invno"}}, {{"pcode"}}}},
        // Voucher lines of a document: the posting copies them into gl_led
        // as double entries.
        {"VoucherDtl",
         {{"MastID", T::Int}, {"DBC", T::Text, 10}, {"Srno", T::Int}, {"Invno", T::Text, 30}, {"Date", T::Date},
          {"NT", T::Text, 5}, {"Pcode", T::Int}, {"PCodeC", T::Int}, {"Amount", T::Money},
          {"Rmk", T::Text, 200}, {"RMK1", T::Text, 200}},
         {},
         {{{"DBC", "MastID", "Srno"}}}},
        {"bills",
         {{"mastid", T::Int}, {"dbc", T::Text, 10}, {"invno", T::Text, 30}, {"billno", T::Text, 30},
          {"BDbc", T::Text, 10}, {"bnt", T::Text, 5}, {"BILLaMT", T::Money}, {"kasar_a", T::Money, 0, "0"},
          {"DummyInv", T::Text, 30}},
         {},
         {{{"dbc", "mastid"}}}},
        {"GRHELP",
         {{"Id", T::Int, 0, nullptr, true}, {"AcType", T::Int}, {"Description", T::Text, 100},
          {"gcoded", T::Text, 10}, {"gcodec", T::Text, 10}, {"displayaddress", T::Flag, 0, "0"},
          {"SumLed", T::Flag, 0, "0"}, {"SumBl", T::Flag, 0, "0"}, {"SchNo", T::Int}},
         {"Id"},
         {}},
        {"GMastd", {{"gcoded", T::Text, 10, nullptr, true}, {"Gname", T::Text, 100}}, {"gcoded"}, {}},
        {"GMastC", {{"gcodec", T::Text, 10, nullptr, true}, {"Gname", T::Text, 100}}, {"gcodec"}, {}},
        {"Tmast", {{"TrNo", T::Text, 50}}, {}, {{{"TrNo"}}}},
        {"type", {{"tname", T::Text, 50}, {"type", T::Int}}, {}, {}},
    };
    // Returned by reference, so entries keep their addresses for the whole run. Code such as
    // findIndex() hands out pointers to a table and an index inside a list like this one;
    // returning a copy would leave such pointers dangling once the copy is gone.
    return t;
}

} // namespace schema
