#pragma once
// The reports over the older sales and purchase bills over a year of older
// rows (royal, and bills, lines, credit notes and purchase bills beside
// it), each filled into a grid against the bare reading of the statements
// it runs (stepped through, every field read), best of three, as a ratio.
namespace bench {

// On a new SQLite file and, when a server is named, a PostgreSQL scratch
// database; `rows` rows of royal. The number of engines that failed.
int measureOlderSales(int rows);

} // namespace bench
