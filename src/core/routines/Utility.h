#pragma once
// Text and number helpers of the shared toolbox that no window uses yet, and
// the connection parameters of two further local files.
#include "Decimal.h"

#include <QString>

struct ConnectionParams;

// First letter of each word (words are separated by blanks) upper case, the
// rest lower case: "aBC stone  crusher" gives "Abc Stone  Crusher".
QString ProperCase(const QString& text);

// hours.minutes (the two decimals are minutes) to whole minutes, formatted
// "####0": 1.30 gives "90".
QString TimeToMinutes(const Decimal& hoursDotMinutes);
// Minutes to hours.minutes, formatted "######0.00": 118 gives "1.58". A
// remainder of 59 minutes gives the next full hour (119 gives "2.00"); a
// result not above 0 gives "0.00".
QString MinutesToHours(const Decimal& minutes);

// The amount rounded to paise (half to even, written back into amount) in
// the Indian grouping: 7654321 gives "76,54,321.00", -1234.5 gives
// "-1,234.50". With decimals 3 the text has three decimals, the last 0.
QString FormatIndianAmount(Decimal& amount, int decimals = 2);

// The local files SMS.db and OrvexConfig.ini (an SQLite database under that
// name) of the data folder, and their descriptions.
ConnectionParams GetSmsDbConnectionParams();
ConnectionParams GetConfigDbConnectionParams();
QString GetSmsDbConnectionString();
QString GetConfigDbConnectionString();
