#pragma once
// An SQLite file damaged the way files get damaged, for the tests of what
// the program tells then.
#include <QString>

namespace qotest {

// Overwrites the first page of a table's or an index's tree (a disk or a
// copy that wrote a page wrongly): the file's header and the other tables
// stay readable. The file is not open elsewhere (its journal checkpointed).
bool overwriteRootPage(const QString& file, const QString& name);

} // namespace qotest
