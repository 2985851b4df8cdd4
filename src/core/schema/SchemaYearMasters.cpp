// Year database: the masters.
#include "SchemaParts.h"

namespace schema::parts {

using T = ColType;

// Builds the year database's master tables as plain data: every call returns a fresh list and
// touches no database. Each entry gives the table name, its columns, its key columns and its
// indexes, and the shared name-only tables come from nameList. A column reads as name, type, text
// length, default and a flag set here on exactly the key columns, so {"isPlant", T::Flag, 0, "0"}
// has no length and defaults to 0. Entries are positional, so a default needs the 0 length written
// before it. Key and index names must repeat a column of the same entry.
std::vector<Table> masterTables()
{
    // No index here carries the unique mark that Sale's numbering indexes have, so two parties or
    // vehicles may share a name or number, and a lookup by name must expect several rows. No Id
    // asks for database numbering as SaleIled's does, so an insert supplies it. VehicalMasterC and
    // VehicalMasterI have identical columns and indexes, and GstTypeC repeats GstType's eleven
    // columns before adding five; a change to the common part belongs in both. RateMaster and
    // termss have no key, so nothing declared here tells two equal rows apart. RateMaster's index
    // ends in Date, which suits finding one party and item's rates by date.
    return {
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
    };
}

} // namespace schema::parts
