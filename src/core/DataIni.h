#pragma once
#include <QString>

// Data.Ini of the data folder: one line, the main database's name.
// Asks with an input box until a name is given when the file is missing or
// its first item is empty, unless Server.ini names a PostgreSQL server's
// database (a station joining a site).
QString ReadDataIni();
bool WriteDataIni(const QString& name);
// The first item of Data.Ini's first line, "" when missing.
QString PeekDataIni();
