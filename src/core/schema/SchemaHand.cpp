// Tables of Main.db, the hand-over file of the e-invoice upload program.
// Nothing of the core writes it; the e-invoice window declares its table
// here when it comes.
#include "Schema.h"

namespace schema {

const std::vector<Table>& handTables()
{
    static const std::vector<Table> t = {};
    return t;
}

} // namespace schema
