// Tables of Main.db, the file the e-invoice upload program reads: each
// company's e-invoice account (the password encrypted with the site's data
// key) and the one account handed to the program (emptied again once the
// program has had time to read it).
#include "Schema.h"

namespace schema {

using T = ColType;

const std::vector<Table>& handTables()
{
    static const std::vector<Table> t = {
        {"Company",
         {{"CCode", T::Int, 0, nullptr, true}, {"eInvUserName", T::Text, 50}, {"eInvPassword", T::Text, 300}},
         {"CCode"},
         {}},
        {"EInv", {{"eInvUserName", T::Text, 50}, {"eInvPassword", T::Text, 300}}, {}, {}},
    };
    return t;
}

} // namespace schema
