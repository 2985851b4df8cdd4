#pragma once
// The year database's tables are declared per subsystem, one file each; the
// year schema lists them in creation order.
#include "Schema.h"

#include <vector>

namespace schema {

// One row per weighing. Master.db keeps a copy with the same columns for the
// offline challans, so the local list takes its columns from here.
const std::vector<Col>& royaltyPassColumns();
std::vector<Index> royaltyPassIndexes(bool server);

namespace parts {

std::vector<Col> operator+(std::vector<Col> a, const std::vector<Col>& b);
// The GST rate slots of the older bill tables.
std::vector<Col> taxSlots(int count);
// A list master: one Name column, no key, replaced whole on every save.
Table nameList(const char* name);

std::vector<Table> masterTables();
std::vector<Table> weighingTables();
std::vector<Table> billTables();
std::vector<Table> reportSettingTables();
std::vector<Table> olderTables();

} // namespace parts
} // namespace schema
