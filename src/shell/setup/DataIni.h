#pragma once
#include <QString>

// The main database's name a new site gets unless it names another.
QString DefaultDatabaseName();

// Data.Ini of the data folder: one line, the main database's name.
// A PostgreSQL station without one takes the site's database (the one
// Server.ini names, else the default name). Otherwise, when the file is
// missing or its first item is empty, an input box asks until a name is
// given; Cancel gives "" (nothing written).
QString ReadDataIni();
bool WriteDataIni(const QString& name);
// The first item of Data.Ini's first line, "" when missing.
QString PeekDataIni();
