#pragma once
// The one row of `MsCommSeting`: serial port, reader and slip-heading
// settings. Read from the main database by the online windows and from
// Master.db by the offline window.
#include <QString>
#include <optional>

class Connection;
struct LoginState;

struct MsCommRow {
    // Whole-number columns; nullopt for an empty column.
    std::optional<qint64> CommPortNo, InBufferSize, OutBufferSize, RThreshold, InputLen;
    std::optional<qint64> InterValTime, ResultLen, LblMidStart, LessVal, pCOPY;
    // Text columns; an empty column reads as "".
    QString setting, ParityReplace, CName, Add1, Add2, Add3;
    bool HypReverce = false; // an empty column counts as not reversed

    bool operator==(const MsCommRow&) const = default;
};

// The row an entry window stores when the table has none: eleven values, the
// rest empty.
MsCommRow createdRowDefaults();
// What the settings window offers when the table has no row: the same eleven
// values, less length 1, and the company's name and first two address lines.
MsCommRow windowDefaults(const LoginState& st);

// The first row the database returns; nullopt when there is none or the read
// fails (the error text in *error, empty when there was simply no row).
std::optional<MsCommRow> readMsCommRow(Connection& c, QString* error = nullptr);

// The row an entry window works with: the stored row, or when the table has
// none the row an entry window stands in (createdRowDefaults), read as it is
// and stored nowhere: an opening writes nothing. A failed read gives no row:
// the reader then runs on the port's own defaults.
struct ReaderSettingsRow {
    std::optional<MsCommRow> row;
    bool defaults = false; // no row is stored: the defaults stand in
};
ReaderSettingsRow loadReaderSettingsRow(Connection& c);

// The online login's: when the table holds no row (a database of an older
// version, a row removed) the row an entry window works with is stored, so
// that the settings window shows what the reader uses and the login copies
// it into Master.db. Nothing is written when a row is there. False when the
// table could not be read or the row not stored.
bool storeMissingReaderSettingsRow(Connection& c);

// Replaces the table's rows by `row` in one transaction. On failure nothing
// changes and *error holds the database's message.
bool saveMsCommRow(Connection& c, const MsCommRow& row, QString* error = nullptr);

// The weight-slip heading of the login state, as an entry window sets it when
// it opens: first the company's name and address lines, then the heading
// columns of the row when it is stored. Without a stored row the company's
// lines stand. `withRemark` false (the inward window) leaves SlipAdd3 as it
// was.
void setSlipHeading(LoginState& st, const ReaderSettingsRow& s, bool withRemark = true);
