#pragma once
// Refills the local copies of the masters in Master.db from the server at
// every online login, so that the offline weighbridge knows today's parties,
// materials, vehicles, mines, places, companies and serial settings.
//
// The whole refill is one transaction on the local file: a copy that fails
// half-way is rolled back and the copy of the previous login stays, never
// emptied tables.
#include <QDate>
#include <QString>
#include <optional>
#include <functional>

class Connection;
class QLabel;
class QProgressBar;

namespace localcopy {

// Progress of the copy: a table begins (its caption and row count, at
// least 1), a row is written.
struct SyncProgress {
    std::function<void(const QString& caption, int rows)> table;
    std::function<void()> row;
    std::function<void()> done;
};

// Whose masters the copies are: the login's company and financial year.
// Written with the copies, so that an offline weighing can say which
// company's keys it carries.
struct MasterSource {
    int companyCode = 0;
    QString companyName;
    QString yearCode;
    QDate from, to;

    static MasterSource ofLogin();
};

// The refill itself, on the given connections. False with the reason; the
// local tables are then as they were before.
bool CopyMasters(Connection& year, Connection& main, Connection& local, const SyncProgress& progress,
                 QString* error, const MasterSource& source = MasterSource::ofLogin());

// The login's message of a refill that failed with that reason: the copy
// of the last refill stays for the offline weighbridge.
QString notRefreshedMessage(const QString& error);

// The source the local copies were last filled from; nullopt when no
// online login has filled them (or a file of an older version).
std::optional<MasterSource> ReadMasterSource(Connection& local);

} // namespace localcopy

// The login's step: CnYear must be open (otherwise the user is told, and
// nothing is copied); CnLocal is opened afresh on Master.db; the progress
// shows on the login window's bar and label. False with the reason.
bool SyncLocalMasters(QProgressBar* pb, QLabel* lblUpdate, QString* error);
