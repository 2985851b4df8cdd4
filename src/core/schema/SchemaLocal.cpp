// Tables of the local database Master.db: the offline challans, the local
// copies of the masters (with their own column names, filled by position at
// every online login), the company portal values, the serial settings, the
// offline slip dialog's print settings and this station's copy of the site's
// data key.
#include "Schema.h"

namespace schema {

using T = ColType;

// Shared with the server tables of the same name.
const std::vector<Col>& royaltyPassColumns();
std::vector<Index> royaltyPassIndexes(bool server);
const std::vector<Col>& msCommSetingColumns();
const Table& defaultSettingTable();

// The master copies carry the server keys but no key constraint: a master
// deleted on the server stays here until the next login, and its key may be
// given to a new master meanwhile.
const std::vector<Table>& localTables()
{
    static const std::vector<Table> t = {
        // Offline challans: one station writes them, numbered in one series
        // with an empty YearId, and the import gives them server numbers.
        {"RoyaltyPass", royaltyPassColumns(), {"Id"}, royaltyPassIndexes(false),
         {"ix_royaltypass_imid", "ix_royaltypass_dbc_yearid_date_id", "ix_royaltypass_dbc_yearid_num_srno",
          "ix_royaltypass_upper_ssprange_dbc_date_num_sspno"}},
        {"VehicalMasterC",
         {{"Name", T::Text, 50}, {"Id", T::Int}, {"TareWeight", T::Double}},
         {},
         {{{"Id"}}, {{"Name"}}}},
        {"VehicalMasterI",
         {{"Name", T::Text, 50}, {"Id", T::Int}, {"TareWeight", T::Double}},
         {},
         {{{"Id"}}, {{"Name"}}}},
        {"PartyMaster",
         {{"Pname", T::Text, 100}, {"Pcode", T::Int}, {"AcType", T::Int}, {"MobileNo", T::Text, 100},
          {"Gsttinno", T::Text, 30}},
         {},
         {{{"Pcode"}}, {{"Pname"}}}},
        {"ItemMaster",
         {{"Iname", T::Text, 100}, {"Icode", T::Int}, {"Unit", T::Text, 20}},
         {},
         {{{"Icode"}}, {{"Iname"}}}},
        {"MinesMaster", {{"Name", T::Text, 100}, {"Id", T::Int}}, {}, {{{"Id"}}, {{"Name"}}}},
        {"PlaceMaster", {{"Name", T::Text, 50}, {"Id", T::Int}}, {}, {{{"Id"}}, {{"Name"}}}},
        {"CompanyMast",
         {{"CName", T::Text, 100}, {"CCode", T::Int}, {"Add1", T::Text, 100}, {"Add2", T::Text, 100},
          {"Add3", T::Text, 100}, {"Phone", T::Text, 100}, {"GstNo", T::Text, 70},
          {"WebLogin", T::Text, 100}, {"WebPw", T::Text, 300}, {"WebLink", T::Text, 200},
          {"Place", T::Text, 100}},
         {},
         {{{"CCode"}}}},
        {"MsCommSeting", msCommSetingColumns(), {}, {}},
        // The company and financial year of the login that last filled the
        // master copies: one row, written with them.
        {"MasterSource",
         {{"CompanyCode", T::Int}, {"CompanyName", T::Text, 100}, {"YearCode", T::Text, 10},
          {"FromDate", T::Date}, {"ToDate", T::Date}},
         {},
         {}},
        defaultSettingTable(),
        // This station's copy of the site's data key, wrapped with the key
        // file of the data folder: one row.
        {"SiteKey", {{"KeyId", T::Text, 20}, {"KeyWrap", T::Text, 300}}, {}, {}},
    };
    return t;
}

} // namespace schema
