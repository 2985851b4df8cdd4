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

// The row an entry window works with: read it, and when it is missing store
// the default row and read it again. A failure to store is not reported: the
// reader then runs on the port's own defaults.
struct ReaderSettingsRow {
    std::optional<MsCommRow> row;
    bool created = false; // the default row was stored just now
};
ReaderSettingsRow loadReaderSettingsRow(Connection& c);

// Replaces the table's rows by `row` in one transaction. On failure nothing
// changes and *error holds the database's message.
bool saveMsCommRow(Connection& c, const MsCommRow& row, QString* error = nullptr);

// The weight-slip heading of the login state, as an entry window sets it when
// it opens: first the company's name and address lines, then the heading
// columns of the row when it exists. A row stored just now has an empty
// heading; the company's lines then stand in for it. `withRemark` false (the
// inward window) leaves SlipAdd3 as it was.
void setSlipHeading(LoginState& st, const ReaderSettingsRow& s, bool withRemark = true);
