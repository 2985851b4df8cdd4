// Tables of the year database: the masters, the weighings (RoyaltyPass), the
// sales bills, the report settings and the older document-coded tables that
// the bill generation, ledger posting and older reports share. Each part is
// declared in its own file; this is their creation order.
#include "SchemaParts.h"

namespace schema {

const std::vector<Table>& yearTables()
{
    static const std::vector<Table> t = [] {
        std::vector<Table> all;
        for (auto part : {parts::masterTables, parts::weighingTables, parts::billTables, parts::reportSettingTables,
                          parts::olderTables}) {
            std::vector<Table> p = part();
            all.insert(all.end(), std::make_move_iterator(p.begin()), std::make_move_iterator(p.end()));
        }
        return all;
    }();
    return t;
}

} // namespace schema
