// Year database: the weighings (RoyaltyPass), their columns and indexes.
#include "SchemaParts.h"

namespace schema {

using T = ColType;

const std::vector<Col>& royaltyPassColumns()
{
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
    return c;
}

// The look-ups of the weighbridge windows and of a save, each served by one
// index whatever the size of the year: the newest row of the year and its
// neighbours by key, the year's greatest serial by number, a truck's,
// party's, plant's or mine's newest row, the newest rate of a party and
// material, the newest SSP number of a range, and the driver and
// transporter names. The server's serials are unique per document code and
// year (two stations never save the same one); the offline copy numbers in
// one series with an empty year and needs no such guard.
std::vector<Index> royaltyPassIndexes(bool server)
{
    using F = KeyForm;
    std::vector<Index> ix = {
        {{"dbc", "YearId", "srno"}, server},
        {{"dbc", "YearId", "Id"}},
        {{"dbc", "YearId", {"srno", F::Number}}},
        {{"Date"}},
        {{{"VehicalNo", F::Upper}, "dbc", "Date", "Id"}},
        {{"PartyMid", "dbc", "Date", "Id"}},
        {{"PartyMid", "Imid", "Date", "Id"}, false, "RatePerTon > 0"},
        // The filter lists: a master's entries that a weighing of a book
        // uses in a period, one probe per entry.
        {{"Imid", "dbc", "Date"}},
        {{"PlantMid", "dbc", "Date"}},
        {{"MMid", "dbc", "Date"}},
        // A book's trucks and places of a period, stepped through from one
        // to the next.
        {{"dbc", "VehicalNo", "Date"}},
        {{"dbc", "Place", "Date"}},
        {{"PlantMid", {"challantype", F::Upper}, "dbc", "Id"}},
        {{"MMid", "dbc", "Id"}},
        {{{"SSPRANGE", F::Upper}, "dbc", "Date", {"SSPNo", F::Number}}},
        {{"DriverName"}},
        {{"transname"}},
        // The registers, statements and their filter lists: one book over a
        // period, read in date and pass-number order.
        {{"dbc", "Date", "PassNo"}},
    };
    if (server) {
        ix.push_back({{"InvoiceNo"}});
        ix.push_back({{"ImportKey"}, true});
        // The bill generation's party list and a party's unbilled challans
        // of a period.
        ix.push_back({{"YearId", "InvoiceNo", "Date"}});
        ix.push_back({{"PartyMid", "InvoiceNo", "Date"}});
        // The sales statements' sites: the year's of every book, stepped
        // through from one to the next.
        ix.push_back({{"YearId", "Place", "Date"}});
    } else {
        // The offline slip dialog: a book's challans of the year, newest
        // first, read in the index's order from the index alone (the serial
        // beside the keys): a year of the file's wide rows is not read.
        ix.push_back({{"dbc", "YearId", "Date", "Id", "srno"}});
    }
    return ix;
}

namespace parts {

std::vector<Table> weighingTables()
{
    return {
        // Serials are numbered per document code and year; the unique index
        // keeps two stations from saving the same one.
        {"RoyaltyPass",
         royaltyPassColumns(),
         {"Id"},
         royaltyPassIndexes(true),
         // The registers' "has a pass" condition once read the pass number's
         // value, whose statistics the server kept from an index on it; it
         // now tests the text (Dialect::numAboveZero), whose own statistics
         // serve. The serials' values on numCast's former expressions (the
         // first on both engines, the second on the server).
         {"ix_royaltypass_partymid", "ix_royaltypass_plantmid", "ix_royaltypass_mmid", "ix_royaltypass_vehicalno",
          "ix_royaltypass_imid", "ix_royaltypass_dbc_date_num_passno", "ix_royaltypass_dbc_yearid_num_srno",
          "ix_royaltypass_upper_ssprange_dbc_date_num_sspno", "ix_royaltypass_dbc_yearid_num2_srno",
          "ix_royaltypass_upper_ssprange_dbc_date_num2_sspno"}},
    };
}

} // namespace parts
} // namespace schema
