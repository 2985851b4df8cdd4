#pragma once
// The offline weighings of Master.db and their copy to the server.
//
// The offline challan window writes its weighings into the local RoyaltyPass
// with an empty YearId and local Id and srno numbers. The import copies every
// one of them into the server's RoyaltyPass as an outward challan of the login
// year, with a new Id and a new srno, a part (kPartRows weighings) at a time:
// each part in a transaction of its own on the server, the rows of the parts
// committed then deleted from the local table (kRemoveRows at a time, and
// whatever ends the copy). A part committed stays on the server and leaves
// Master.db; a part stopped or refused before its commit leaves both as they
// were; the parts after it are not begun. The other stations number their
// challans between the parts.
//
// Two databases take part, so a crash (or a failing local clean-up) between
// a part's commit on the server and its local delete must not make the next
// import copy the same weighings again. Each local row the import files is
// therefore given a key of its own (ImportKey: the import's UUID and the
// row's local Id) in Master.db before the first part's server transaction
// begins, a part's worth of rows a statement in one transaction; the key
// travels with the row to the server, where it is unique. The rows whose
// keys an earlier attempt gave are looked up on the server first, a part's
// together, and those that arrived there are only deleted locally. The
// local delete, a part's worth of rows a statement, removes exactly the
// rows whose keys were copied (or found), nothing written meanwhile.
//
// A weighing carries the company and year whose master copies gave its keys
// (CompanyCode, MasterYear of the local row). A weighing of another company
// is not copied: its keys are that company's. A weighing dated outside the
// login's financial year is not filed in it. Both stay in Master.db for a
// login of their own company and year.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/entry/DbErrors.h"
#include "core/routines/SqlCond.h"

class Connection;
class Dialect;
class QSqlQuery;

namespace offlineimport {

// Where the weighings are filed: the login's year, company and dates.
struct ImportTarget {
    QString yearCode;
    int companyCode = 0; // 0: weighings of any company
    QDate from, to;      // invalid: any date
    QString companyName; // for the messages

    static ImportTarget ofLogin();
};

// Why a weighing stays in Master.db.
enum class Stay { No, OtherCompany, OtherYear };
Stay stayOf(int rowCompany, const QDate& rowDate, const ImportTarget& target);
// The remark the list shows for it ("" for Stay::No).
QString stayRemark(Stay stay);

// One line of the window's list: the local row's Id, the 14 cells, and the
// row's company and date.
struct ListedWeighing {
    int id = 0;
    QStringList cells;
    int companyCode = 0;
    QDate date;
};

// The headings of the 14 columns, in order.
QStringList listHeadings();
// The heading of the column that says why a weighing stays (stayRemark).
QString remarkHeading();

// The list's query on Master.db: the local weighings in the order they are
// copied, by date, then by pass number (in the numbers' order,
// typednumber::Order), then by local Id. Names of the plant, party and
// material come from the local master copies (empty when a key has no row
// there).
SqlCond listQuery(const Dialect& d);
// A row of that query as the list shows it; safe on any thread.
ListedWeighing listedWeighing(const QSqlQuery& q);

// The serial that follows a stored one: its number plus one, zero-padded to
// the stored width, wider only when the number has outgrown it.
QString nextSerial(const QString& serial);

// The weighings of a part: copied and committed together. While a part is
// written the other stations wait to number their challans (about a second
// on a busy server).
constexpr int kPartRows = 2000;
// The rows the server holds leave Master.db together, once this many are
// saved and when the copy ends, whatever ends it: a delete of rows that lie
// all over the file writes most of its pages, once a removal rather than
// once a part. A stop waits for at most one removal.
constexpr int kRemoveRows = 10 * kPartRows;

struct ImportProgress {
    std::function<void(int total)> begin; // the rows about to be looked at
    std::function<void(int done)> step;   // after each row (of the part being written)
    // The `done` rows saved so far are about to leave Master.db.
    std::function<void(int done)> removing;
    // Asked before each row: true stops the import (the part being written
    // rolled back, the parts committed kept; ImportResult::stopped).
    std::function<bool()> stopped;
};

struct ImportResult {
    bool ok = false;      // the server holds every weighing of the target
    bool stopped = false; // ImportProgress::stopped ended it before its last part
    int weighings = 0;    // the rows the import looked at (ImportProgress::begin)
    int copied = 0;       // rows written to the server by this import (its committed parts)
    int alreadyThere = 0; // rows an earlier, interrupted import had copied
    int otherCompany = 0; // rows left in Master.db: another company's
    int otherYear = 0;    // rows left in Master.db: dated outside the year
    // Set when ok is false and the import was not stopped: the failing
    // database's error, for GenerateErr (the parts committed before stay).
    entry::ErrNumDesc error;
    // Set when the server holds a part but its local clean-up failed: the
    // rows stay in Master.db with their keys and the next import only deletes
    // them (the import goes on with the next part).
    bool localCleanupFailed = false;
    entry::ErrNumDesc cleanupError; // the first clean-up's error
    int notRemoved = 0; // rows the server holds that stay in Master.db until the next import deletes them
    // Rows of the target the server does not hold: they stay in Master.db
    // for the next import (the parts after a stop or a failure).
    int left = 0;
};

// Copies every local weighing to the server as an RCHL/"O" row of yearCode,
// a part at a time. Each row's Id continues the server's highest Id and its
// srno the highest serial of RCHL and yearCode, both read inside the part's
// transaction, after the other stations' numbering is queued
// (InsertWithNextNumber); every value of a part is bound to one statement
// prepared once. Any failure before a part's commit rolls that part back,
// leaves its local rows as they were and ends the import; the parts
// committed before stay copied and deleted locally. A Master.db without the
// weighings' table copies nothing and fails with missingTableMessage.
// `local` is used on the calling thread only, and is not stopped by the
// work's stop: the local delete of the parts committed follows whatever
// stops the import (the import asks ImportProgress::stopped between parts).
ImportResult importOfflineWeighings(Connection& server, Connection& local, const ImportTarget& target,
                                    const ImportProgress& progress = {});
// Every weighing of any company and date into that year.
ImportResult importOfflineWeighings(Connection& server, Connection& local, const QString& yearCode,
                                    const ImportProgress& progress = {});

// The import's message when Master.db holds no weighings' table at all.
QString missingTableMessage(const Connection& local);
// The messages for the weighings an import left in Master.db ("" for none).
QString otherCompanyMessage(int rows, const ImportTarget& target);
QString otherYearMessage(int rows, const ImportTarget& target);
// The message of an import stopped (result.stopped; "" otherwise): how
// many weighings the server holds now and that the rest stay.
QString partlySavedMessage(const ImportResult& result);
// The message of an import that failed: what failed (the database's error
// in the program's words), how many weighings the server holds now and how
// many stay in Master.db for the next import, and those saved that the
// next import only removes from it.
QString failedMessage(const ImportResult& result);
// The message of a clean-up of Master.db that failed after the server took
// the rows (result.localCleanupFailed): its error, and that the next import
// removes them without saving them again.
QString notRemovedMessage(const ImportResult& result);

} // namespace offlineimport
