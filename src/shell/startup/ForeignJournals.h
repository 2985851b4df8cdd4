#pragma once
// The journals beside the data folder's database files that belong to no
// file beside them: a copy put back from a backup (a file SQLite marks as
// one that keeps a rollback journal) beside what the file it replaced left
// at a run that did not end. SQLite would play such a journal into the
// copy, and the copy would be damaged. Each is set aside before anything
// opens the file, only while no other copy of the program runs on the
// folder.
#include <QDateTime>
#include <QList>
#include <QString>

struct SetAsideJournal {
    QString file;    // the database file
    QString journal; // the journal found beside it
    QString aside;   // the name it was set aside under
};

// Each journal set aside as "<journal>.stale-<yyyyMMdd-HHmmss>":
// - a write-ahead journal (<file>-wal) with pages in it beside a file not
//   marked as one that keeps it (SQLite marks a file before it writes
//   such a journal; a backup copy bears no such mark), its index
//   (<file>-shm) removed with it;
// - a rollback journal (<file>-journal) that SQLite would play into the
//   file and that is not the file's own (LookAtRollbackJournal).
// A rollback journal that may be the file's own is played into it now, as
// SQLite would at its first read: the checks that follow read the file as
// it lies, which with a save half written is not whole.
QList<SetAsideJournal> SetAsideForeignJournals(const QString& folder, const QDateTime& now);

// A rollback journal beside the file: none SQLite would play into it, one
// that may be the file's own, or one that cannot be, with why not. Foreign
// only where the journal itself says so (a genuine one is never set
// aside: its transaction would be left half written):
// - its page size is not the file's (the program never changes a file's
//   page size);
// - it keeps the file's first page as its transaction found it, and the
//   file's first page is neither that page (not written yet) nor that page
//   as the transaction writes it: SQLite writes the first page with the
//   file's change counter one past the one it kept;
// - it does not keep the first page, which its transaction then never
//   changed: the page count the file's header gives is the file's size
//   the journal kept.
// A journal SQLite would not play (not hot: its header not whole, a file
// of no pages, another program's transaction running on the file) and one
// that names a super-journal (a transaction over several files, which the
// program never writes) is left to SQLite. The hand-over files other
// programs write too (Royalty.db, Main.db, SMS.db) are taken as written in
// exclusive locking mode may write them: the page size aside, and the
// first page written with the counter kept.
struct RollbackJournal {
    enum Kind { None, Own, Foreign } kind = None;
    QString why; // Foreign: why it is not the file's
};
RollbackJournal LookAtRollbackJournal(const QString& file);
