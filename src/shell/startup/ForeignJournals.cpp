#include "ForeignJournals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <optional>

namespace {

const QByteArray kFileMagic("SQLite format 3\0", 16);
const QByteArray kJournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);

quint32 be32(const QByteArray& b, qsizetype at)
{
    return (quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16) | (quint32(uchar(b[at + 2])) << 8)
           | quint32(uchar(b[at + 3]));
}

bool powerOfTwo(qint64 n) { return n > 0 && (n & (n - 1)) == 0; }

// The file's first page as it lies (its header's page size), or nothing
// when it is no database file SQLite would open.
std::optional<QByteArray> firstPageOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(kFileMagic))
        return std::nullopt;
    qint64 pageSize = (qint64(uchar(h[16])) << 8) | uchar(h[17]);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || !powerOfTwo(pageSize) || !f.seek(0))
        return std::nullopt;
    return f.read(pageSize);
}

// A file marked as one that keeps a rollback journal (its header's read and
// write versions, 1; 2 is the write-ahead journal).
bool keepsRollbackJournal(const QString& path)
{
    const std::optional<QByteArray> page = firstPageOf(path);
    return page && (*page)[18] == 1 && (*page)[19] == 1;
}

// What SQLite plays of a rollback journal into its file: the page size and
// the file's size in pages its transaction began with (from its first
// header), and the first page as it kept it, when it kept it among the
// pages SQLite plays (those before the first that is not whole or whose
// check sum fails).
struct Rollback {
    qint64 pageSize = 0;
    quint32 originalPages = 0;
    std::optional<QByteArray> firstPage;
};

std::optional<Rollback> readRollback(QFile& j)
{
    const qint64 size = j.size();
    QByteArray header = j.read(28);
    if (header.size() < 28 || !header.startsWith(kJournalMagic))
        return std::nullopt; // not hot: SQLite plays nothing of it
    Rollback r;
    r.originalPages = be32(header, 16);
    const qint64 sector = be32(header, 20);
    r.pageSize = be32(header, 24);
    if (r.pageSize < 512 || r.pageSize > 65536 || !powerOfTwo(r.pageSize) || sector < 32 || sector > 65536
        || !powerOfTwo(sector))
        return std::nullopt; // SQLite refuses the file itself: left to it
    // A super-journal named at its end: a transaction over several files.
    if (size >= 16 && j.seek(size - 8) && j.read(8) == kJournalMagic)
        return std::nullopt;
    const qint64 record = r.pageSize + 8;
    const quint32 lockPage = quint32(0x40000000 / r.pageSize) + 1;
    qint64 at = 0;
    for (;;) {
        if (!j.seek(at) || (header = j.read(28)).size() < 28 || !header.startsWith(kJournalMagic))
            return r;
        const quint32 nonce = be32(header, 12);
        qint64 records = be32(header, 8);
        at += sector;
        if (records == 0xffffffff)
            records = (size - sector) / record;
        for (qint64 n = 0; n < records; ++n, at += record) {
            const QByteArray rec = j.seek(at) ? j.read(record) : QByteArray();
            if (rec.size() < record)
                return r;
            const quint32 page = be32(rec, 0);
            quint32 sum = nonce;
            for (qint64 i = r.pageSize - 200; i > 0; i -= 200)
                sum += uchar(rec[4 + i]);
            if (page == 0 || page == lockPage || sum != be32(rec, record - 4))
                return r; // SQLite's playing ends here
            if (page == 1 && !r.firstPage)
                r.firstPage = rec.mid(4, r.pageSize);
        }
        at = (at + sector - 1) / sector * sector;
    }
}

// The file may be held by another program's transaction right now (its
// journal then is no left-over): SQLite's own look at its reserved lock.
bool inATransaction(const QString& file)
{
    sqlite3* h = nullptr;
    bool held = true;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_file* f = nullptr;
        int reserved = 0;
        if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods
            && f->pMethods->xCheckReservedLock(f, &reserved) == SQLITE_OK)
            held = reserved != 0;
    }
    sqlite3_close(h);
    return held;
}

// The hand-over files other programs write too.
bool writtenByOthersToo(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    for (const char* other : {"Royalty.db", "Main.db", "SMS.db"})
        if (name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The file's own journal played into it, as SQLite plays it at the file's
// first read: the save it kept is undone, and the file is whole again for
// the checks that read it as it lies.
void playOwnJournal(const QString& file)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(h, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

QString setAside(const QString& journal, const QDateTime& now)
{
    const QString aside = journal + QStringLiteral(".stale-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return QFile::rename(journal, aside) ? aside : QString();
}

} // namespace

RollbackJournal LookAtRollbackJournal(const QString& file)
{
    QFile j(file + QStringLiteral("-journal"));
    const std::optional<QByteArray> page = firstPageOf(file);
    if (!page || !j.open(QIODevice::ReadOnly))
        return {};
    const std::optional<Rollback> r = readRollback(j);
    if (!r || inATransaction(file))
        return {};
    const auto foreign = [](const QString& why) { return RollbackJournal{RollbackJournal::Foreign, why}; };
    const bool others = writtenByOthersToo(file);
    if (r->pageSize != page->size() && !others)
        return foreign(QStringLiteral("its page size is not the file's"));
    if (r->firstPage) {
        const quint32 kept = be32(*r->firstPage, 24), now = be32(*page, 24);
        if (r->pageSize == page->size() && *r->firstPage != *page && now != kept + 1 && !(others && now == kept))
            return foreign(QStringLiteral("the file's first page is neither the one it keeps nor that one written"));
        return {RollbackJournal::Own, {}};
    }
    // Its transaction never changed the first page: the file's header
    // counts the pages the journal kept (where the count is valid).
    const quint32 counted = be32(*page, 28);
    if (counted != 0 && be32(*page, 24) == be32(*page, 92) && counted != r->originalPages)
        return foreign(QStringLiteral("the file counts %1 pages where it kept %2").arg(counted).arg(r->originalPages));
    return {RollbackJournal::Own, {}};
}

QList<SetAsideJournal> SetAsideForeignJournals(const QString& folder, const QDateTime& now)
{
    QList<SetAsideJournal> out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*-wal")}, QDir::Files | QDir::Hidden)) {
        const QString journal = dir.filePath(name);
        const QString file = journal.chopped(4);
        if (QFileInfo(journal).size() == 0 || !keepsRollbackJournal(file))
            continue;
        const QString aside = setAside(journal, now);
        if (aside.isEmpty())
            continue;
        QFile::remove(file + QStringLiteral("-shm"));
        out.append({file, journal, aside});
    }
    for (const QString& name : dir.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden)) {
        const QString journal = dir.filePath(name);
        const QString file = journal.chopped(8);
        switch (LookAtRollbackJournal(file).kind) {
        case RollbackJournal::None: break;
        case RollbackJournal::Own: playOwnJournal(file); break;
        case RollbackJournal::Foreign:
            if (const QString aside = setAside(journal, now); !aside.isEmpty())
                out.append({file, journal, aside});
            break;
        }
    }
    return out;
}
