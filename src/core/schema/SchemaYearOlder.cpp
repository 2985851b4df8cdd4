// Year database: the older document-coded tables.
#include "SchemaParts.h"

namespace schema::parts {

using T = ColType;

// Builds the older tables as plain data in the same positional form as the masters: name, columns,
// key, indexes. Brace depth decides how an index is read: {{{"dbc", "invno"}}} is one index over
// two columns, while {{{"invno"}}, {{"Date"}}} is two indexes of one column each. Column order
// within an index matters too, since a search needs its leading columns: (Mcode, Date) serves one
// quarry's rows before a date, but not a period across all quarries, which is why royal also has
// an index on Date alone. None of these indexes is marked unique, so repeated document numbers are
// not refused by them.
std::vector<Table> olderTables()
{
    // Line tables such as iled, ciled, gl_led, bills and VoucherDtl have no key; their indexes
    // reach a document's rows by its code together with its master id, so filter on both. CSAL,
    // crnt and Purc spell out std::vector<Col> because a bare braced list cannot be an operand of
    // +; taxSlots then appends its columns after the written ones. royal and Loader index (dbc,
    // Date, Id) with and without YearId, because the longer one cannot give date order across
    // years without a sort. Document numbers are text, so "10" sorts before "9". Rate is T::Rate
    // in iled and ciled but T::Money in royal and Carting.
    return {
        // Declared here once, with every column any reader or writer of them
        // uses (slips, cash bills, ledger posting, returns, older reports);
        // rows come from outside the system except where a writer says so.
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
         // The slip dialogs list the newest passes of a code (and year) by
         // date, then as entered.
         {{{"dbc", "Date", "Id"}}, {{"invno"}}, {{"Pcode"}}, {{"dbc", "YearId", "Date", "Id"}},
          // A quarry's books (stock books, returns, registers) read its rows
          // of a period, and those before it for the opening stock.
          {{"Mcode", "Date"}},
          // The bill generations read a party's or a cash customer's passes of a period.
          {{"dbc", "Pcode", "Date"}}, {{"dbc", "cashcode", "Date"}},
          // The horizontal sales and its party list read a period of every code.
          {{"Date"}}},
         {"ix_royal_mcode"}},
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
          {"vattax1", T::Rate}, {"HsnCode", T::Text, 30}, {"GST_P", T::Rate}, {"SGST_P", T::Rate},
          {"CGST_P", T::Rate}, {"Unit", T::Text, 20}},
         {"icode"},
         {}},
        {"mmast",
         {{"mcode", T::Int, 0, nullptr, true}, {"mname", T::Text, 100}, {"Mcode1", T::Int}, {"opstk", T::Qty},
          {"MsrNo", T::Text, 100}, {"Place", T::Text, 100}, {"Gam", T::Text, 100}, {"Tal", T::Text, 100}},
         {"mcode"},
         {}},
        // Cash customers of the passes (royal.cashcode).
        {"CASHmast", {{"ID", T::Int, 0, nullptr, true}, {"name", T::Text, 100}}, {"ID"}, {{{"name"}}}},
        // Older loader weighings and the loaders.
        {"Loader",
         {{"Id", T::Int, 0, nullptr, true}, {"invno", T::Text, 30}, {"dbc", T::Text, 10}, {"YearId", T::Text, 10},
          {"Date", T::Date}, {"TrNo", T::Text, 50}, {"Pcode", T::Int}, {"Lcode", T::Int}, {"Icode", T::Int},
          {"tWT", T::Double}, {"InDate", T::Date}, {"Intime", T::Text, 10}, {"PrintStatus", T::Flag, 0, "0"}},
         {"Id"},
         {{{"invno"}}, {{"Date"}}, {{"dbc", "Date", "Id"}}, {{"dbc", "YearId", "Date", "Id"}}}},
        {"Lmast", {{"id", T::Int, 0, nullptr, true}, {"name", T::Text, 100}}, {"id"}, {}},
        // Older party rates: the first row of a party and material is taken.
        {"PRRATE1",
         {{"PCODE", T::Int}, {"ICODE", T::Int}, {"Rate", T::Money}, {"wrate", T::Money}, {"wbrate", T::Money}},
         {},
         {{{"PCODE", "ICODE"}}}},
        // Older list of inward vehicles and their owners.
        {"tmastinw", {{"trno", T::Text, 50}, {"pcode", T::Int}}, {}, {{{"trno"}}}},
        // Carting trips.
        {"Carting",
         {{"id", T::Int, 0, nullptr, true}, {"pcode", T::Int}, {"icode", T::Int}, {"mcode", T::Int},
          {"date", T::Date}, {"trno", T::Text, 50}, {"chlno", T::Text, 30}, {"slipno", T::Text, 30},
          {"place", T::Text, 100}, {"rateper", T::Text, 5}, {"Qty", T::Qty}, {"Rate", T::Money},
          {"Amount", T::Money}, {"dbc", T::Text, 10}, {"BILLNO", T::Text, 30}},
         {"id"},
         // The carting statements' party list steps through (pcode, place).
         {{{"date"}}, {{"pcode"}}, {{"pcode", "date"}}, {{"pcode", "place", "date"}}}},
        // Cities of the older parties (pmast.ctcode).
        {"ctmast", {{"id", T::Int, 0, nullptr, true}, {"Ctname", T::Text, 100}}, {"id"}, {}},
        {"RATEMAST",
         {{"PCODE", T::Int}, {"icode", T::Int}, {"Place", T::Text, 100}, {"RatePer", T::Text, 5}, {"date", T::Date},
          {"Rate", T::Money}},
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
             {"Place", T::Text, 100}, {"SmsYn", T::Int}, {"invtype", T::Text, 5}, {"DummyInv", T::Text, 30}}
             + taxSlots(4),
         {"Id"},
         {{{"dbc", "Invno"}}, {{"dbc", {"Invno", KeyForm::UpperTrim}}}, {{"Date"}}}},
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
        // Voucher books: what the renumbering carries along, and each book's
        // print margins and colours.
        {"ReNumVoucher",
         {{"Name", T::Text, 100}, {"dbc", T::Text, 10}, {"FromNo", T::Text, 30}, {"Ledger", T::Flag, 0, "0"},
          {"ItemLedger", T::Flag, 0, "0"}, {"Billwise", T::Flag, 0, "0"}, {"MltFile", T::Text, 50},
          {"BillTop", T::Text, 20}, {"BillLeft", T::Text, 20}, {"BillColor", T::Int}, {"BillColorHd", T::Int},
          {"BillColorLine", T::Int}},
         {},
         {}},
        // Memo bills (document code WSAL): printed, never written here.
        {"Wsal",
         {{"Id", T::Int, 0, nullptr, true}, {"dbc", T::Text, 10}, {"invno", T::Text, 30}, {"invtype", T::Text, 5},
          {"Date", T::Date}, {"Pcode", T::Int}, {"Type", T::Int}, {"FDate", T::Date}, {"tDate", T::Date},
          {"BillBookNo", T::Text, 20}, {"TrNo", T::Text, 50}, {"Chlno", T::Text, 30}, {"Rmk", T::Text, 200},
          {"RMK1", T::Text, 200}, {"Rmk2", T::Text, 200}, {"bamt", T::Money}, {"St_a", T::Money},
          {"AST_P", T::Rate}, {"ast_a", T::Money}, {"Oth_D", T::Text, 100}, {"oth_a", T::Money},
          {"Round", T::Money}, {"Amount", T::Money}},
         {"Id"},
         {{{"dbc", "invno"}}, {{"dbc", "Date"}}}},
    };
}

} // namespace schema::parts
