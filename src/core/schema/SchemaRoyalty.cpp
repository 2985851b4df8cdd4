// Tables of Royalty.db, the hand-over file of the online pass program.
#include "Schema.h"

namespace schema {

using T = ColType;

// WeightEntry holds the one pass request the online pass program reads: 22
// text values written by position, the table emptied before each row. The
// portal password is emptied again once the program has had time to read it.
const std::vector<Table>& royaltyTables()
{
    static const std::vector<Table> t = {
        {"WeightEntry",
         {{"WebLink", T::Text, 200},     {"WebLogin", T::Text, 100},  {"WebPw", T::Text, 300},
          {"RegMobile", T::Text, 50},    {"PassKind", T::Text, 20},   {"PassTon", T::Text, 20},
          {"VehicalNo", T::Text, 50},    {"VhlType", T::Text, 100},   {"TotalKm", T::Text, 20},
          {"DriverName", T::Text, 100},  {"LicNo", T::Text, 50},      {"TransName", T::Text, 100},
          {"SSPRange", T::Text, 50},     {"SSPNo", T::Text, 30},      {"DelDist", T::Text, 50},
          {"DelTaluka", T::Text, 50},    {"DelVillage", T::Text, 100}, {"Consignee", T::Text, 300},
          {"PartyMobile", T::Text, 100}, {"Spare20", T::Text, 50},    {"Spare21", T::Text, 10},
          {"PassType", T::Text, 5}},
         {},
         {}},
    };
    return t;
}

} // namespace schema
