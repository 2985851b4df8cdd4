// Tables of the main database: companies, financial years, users and rights,
// site passwords, the serial settings row, print settings and the backup
// schedule. In use the year database is the same database (SchemaYear.cpp).
#include "Schema.h"

namespace schema {

using T = ColType;

// One row of serial port, reader and slip-heading settings. Master.db keeps a
// copy with the same columns in the same order (the login copies it by
// position), so the local list takes its columns from here.
const std::vector<Col>& msCommSetingColumns()
{
    static const std::vector<Col> c = {
        {"CommPortNo", T::Int},     {"setting", T::Text, 50},   {"InBufferSize", T::Int},
        {"OutBufferSize", T::Int},  {"RThreshold", T::Int},     {"InputLen", T::Int},
        {"ParityReplace", T::Text, 10}, {"InterValTime", T::Int}, {"ResultLen", T::Int},
        {"LblMidStart", T::Int},    {"LessVal", T::Int},        {"pCOPY", T::Int},
        {"HypReverce", T::Flag},    {"CName", T::Text, 100},    {"Add1", T::Text, 100},
        {"Add2", T::Text, 100},     {"Add3", T::Text, 100},
    };
    return c;
}

// The print dialogs' saved settings (SchemaPrintSettings.cpp).
const Table& defaultSettingTable();

const std::vector<Table>& mainTables()
{
    static const std::vector<Table> t = {
        {"CompanyMast",
         {{"ccode", T::Int, 0, nullptr, true}, {"cname", T::Text, 100},
          {"Add1", T::Text, 100}, {"Add2", T::Text, 100}, {"Add3", T::Text, 100},
          {"BRmk1", T::Text, 200}, {"BRmk2", T::Text, 200}, {"BRmk3", T::Text, 200},
          {"State", T::Text, 50}, {"Loc", T::Text, 50}, {"Pin", T::Text, 8},
          {"GSTNo", T::Text, 70}, {"Phone", T::Text, 100}, {"BusinessType", T::Text, 100},
          {"BusinessDtl", T::Text, 100}, {"FirmType", T::Text, 100}, {"Place", T::Text, 100},
          {"StockValidation", T::Flag, 0, "0"}, {"PanNo", T::Text, 70}, {"TINNo", T::Text, 70},
          {"Rmk", T::Text, 200}, {"Prefix", T::Text, 10}, {"ChlWiseProd", T::Flag, 0, "0"},
          {"UperT", T::Money, 0, "0"}, {"RateWithTax", T::Flag, 0, "0"}, {"DataPrefix", T::Text, 20},
          {"WebLink", T::Text, 200}, {"WebPw", T::Text, 300}, {"WebLogin", T::Text, 100},
          {"DataPath", T::Text, 250}, {"WithITemDtl", T::Flag, 0, "0"}, {"BillThermal", T::Flag, 0, "0"},
          {"Email", T::Text, 100}},
         {"ccode"},
         {}},
        {"tbYear",
         {{"YearId", T::Int, 0, nullptr, true}, {"cocode", T::Int}, {"finyear", T::Text, 20},
          {"FromDate", T::Date}, {"ToDate", T::Date}, {"DataBaseName", T::Text, 100},
          {"EndYrC", T::Flag, 0, "0"}, {"CloseYrC", T::Flag, 0, "0"},
          {"EndYrP", T::Flag, 0, "0"}, {"CloseYrP", T::Flag, 0, "0"}, {"BackupDate", T::Date}},
         {"YearId"},
         // A company has at most one year per start date, also when two
         // stations run the new-year process at once.
         {{{"cocode", "FromDate"}, true}}},
        // AccountKey is given once, when the user window makes the account
        // (or at the first login of an account made before it, or by a
        // station that writes none), and no edit changes it: a station
        // logged in as a user tells his account (renamed, his password
        // changed) from a later one made with his code or name after he was
        // removed.
        {"tbUserAccount",
         {{"UserId", T::Int, 0, nullptr, true}, {"UserName", T::Text, 30}, {"FullName", T::Text, 100},
          {"Designation", T::Text, 100}, {"Password", T::Text, 200},
          {"BalDisp", T::Flag, 0, "0"}, {"ShowOpBal", T::Flag, 0, "0"}, {"ChlnEdit", T::Flag, 0, "0"},
          {"ChangeRate", T::Flag}, {"ChangeWeight", T::Flag}, {"UserDelPW", T::Text, 200},
          {"ExpBill", T::Flag, 0, "0"}, {"Value", T::Double}, {"AccountKey", T::Text, 40}},
         {"UserId"},
         {{{"UserName"}, true}}},
        // One row per user and module; CoCode the company of the per-company
        // rights (0 otherwise). Rows of user 0 are the user window's draft of
        // older versions, deleted when a user window opens.
        {"tbUserRights",
         {{"UserId", T::Int, 0, nullptr, true}, {"ModuleId", T::Int, 0, nullptr, true},
          {"menu_Name", T::Text, 100}, {"Index", T::Int}, {"ModuleName", T::Text, 100},
          {"Run", T::Flag, 0, "0"}, {"Add", T::Flag, 0, "0"}, {"Edit", T::Flag, 0, "0"},
          {"Delete", T::Flag, 0, "0"}, {"View", T::Flag, 0, "0"}, {"Print", T::Flag, 0, "0"},
          {"Export", T::Flag, 0, "0"}, {"CoCode", T::Int, 0, "0"}},
         {},
         {{{"UserId", "ModuleId", "CoCode"}, true}}},
        // Group rows carry no menu entry, so a menu entry is not a unique key.
        {"tbModule",
         {{"ModuleId", T::Int, 0, nullptr, true}, {"ParentId", T::Int, 0, "0"}, {"ModuleName", T::Text, 100},
          {"Menu_Name", T::Text, 100}, {"Index", T::Int, 0, "0"}, {"AED", T::Flag, 0, "0"},
          {"PE", T::Flag, 0, "0"}},
         {"ModuleId"},
         {{{"Menu_Name", "Index"}}}},
        {"tbModuleFormId",
         {{"FormName", T::Text, 100, nullptr, true}, {"ModuleId", T::Int, 0, "0"}},
         {"FormName"},
         {}},
        // Site passwords, stored as hashes: the rows have no key of their own.
        {"SoftwarePassward",
         {{"Passward", T::Text, 200, nullptr, true}, {"NormalPw", T::Flag, 0, "0"},
          {"SupervisorPw", T::Flag, 0, "0"}, {"sSupervisorPw", T::Flag, 0, "0"},
          {"ChangPw", T::Flag, 0, "0"},
          // the site's data key, wrapped with a key derived from this password
          {"KeyWrap", T::Text, 300}},
         {},
         {}},
        {"MsCommSeting", msCommSetingColumns(), {}, {}},
        defaultSettingTable(),
        // Posting rules per document code. amount is a formula over the
        // document's columns, evaluated by the program (never run as SQL);
        // partyd/partyC name a document column or "*" and a fixed code.
        {"gl_post",
         {{"dbc", T::Text, 10}, {"amount", T::Text, 200}, {"partyd", T::Text, 50}, {"partyC", T::Text, 50},
          {"nt", T::Text, 5}, {"billno", T::Text, 50}, {"date", T::Text, 50}, {"duedate", T::Text, 50},
          {"rmk", T::Text, 50}, {"rmk1", T::Text, 50}, {"rmk2", T::Text, 50}},
         {},
         {{{"dbc"}}}},
        // Layouts for pre-printed stationery and their fields.
        {"PSET", {{"ID", T::Int, 0, nullptr, true, true}, {"PrintName", T::Text, 30}}, {"ID"}, {}},
        {"PSETM",
         {{"MastId", T::Int}, {"PrintName", T::Text, 30}, {"srno", T::Double}, {"Desc", T::Text, 100},
          {"fieldName", T::Text, 100}, {"FileName", T::Text, 50}, {"FromFl", T::Text, 20}, {"Align", T::Int},
          {"Width", T::Double}, {"StartX", T::Double}, {"StartY", T::Double}, {"FontName", T::Text, 100},
          {"FontSize", T::Double}, {"FontBold", T::Int}, {"FontItalic", T::Int}, {"Underline", T::Int},
          {"Colour", T::Text, 30}, {"InWord", T::Int}, {"Format", T::Text, 50}, {"MultyLine", T::Double}},
         {},
         {{{"MastId"}}}},
        // At most one row of backup settings; the mail password is kept
        // encrypted.
        {"Backup",
         {{"Path", T::Text, 250}, {"BackupType", T::Text, 5},
          {"Dmon", T::Flag, 0, "0"}, {"Dtue", T::Flag, 0, "0"}, {"DWed", T::Flag, 0, "0"},
          {"DThu", T::Flag, 0, "0"}, {"DFri", T::Flag, 0, "0"}, {"Dsat", T::Flag, 0, "0"},
          {"DSun", T::Flag, 0, "0"}, {"EFTime", T::Text, 5}, {"BackupTime", T::Text, 5},
          {"Date", T::Date}, {"EmailId", T::Text, 120}, {"EmailPassword", T::Text, 300},
          {"MobileNo", T::Text, 120}, {"AutoEmail", T::Int, 0, "0"}, {"EmailAfterDays", T::Int, 0, "10"}},
         {},
         {}},
    };
    return t;
}

} // namespace schema
