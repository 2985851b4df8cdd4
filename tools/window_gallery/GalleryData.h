#pragma once
// The data folder the gallery shows its windows over: one made by the
// first-run setup, filled with the data generator's masters and weighings,
// plus a few sample rows of the tables the generator does not fill.
#include <QString>

namespace gallery {

// Sets the data folder up when it is new: the data generator (the program
// `datagen` beside this one) runs the first-run setup and writes the masters
// and `weighings` weighings. False with the reason.
bool prepareDataFolder(const QString& home, int weighings, QString* error);

// Writes a few sample rows into each table the generator leaves empty and a
// window shows (states, plant opening stock, bills and their lines, passes of
// the older schema, offline weighings not yet imported), with only the
// columns the table has. A table the schema does not hold is left out, so the
// step keeps working as tables come and go. False with the reason.
bool addSampleRows(QString* error);

// The number of the newest sample bill, the one of many lines.
QString newestSampleBill();

// Opens the data folder as a login of its first user on its newest year and
// first company would: the login values, the year database and the local copy
// of the masters. False with the reason.
bool openAsLogin(QString* error);

} // namespace gallery
