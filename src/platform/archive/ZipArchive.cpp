/*
 * Writes zip archives through libarchive into a save file that takes its place only on commit, and
 * reads them back entry by entry. A writer is opened, given whole entries or one streamed in
 * pieces, then committed; a failure on the way goes through fail(), which drops the whole archive
 * and keeps the reason. Reading goes through walk(), which opens the archive anew for each call
 * and hands the entries to a callback until that returns false. Extraction puts each entry through
 * a save file of its own.
 */
#include "ZipArchive.h"

#include "platform/PrivateFiles.h"
#include "platform/WorkStop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>

namespace zip {

namespace {

// 65536 bytes: the piece read from a source file, the block size for opening an archive, and the
// stack buffer an entry is unpacked through.
constexpr qint64 kChunk = 1 << 16;

QString libError(struct archive* a)
{
    const char* e = a ? archive_error_string(a) : nullptr;
    return e ? QString::fromUtf8(e) : QStringLiteral("unknown archive error");
}

// The system's reason for a failed write: no room left on the disk (or in
// the owner's quota).
bool noRoom(int error) { return error == ENOSPC || error == EDQUOT; }

// An entry name that stays inside the folder it is extracted to.
bool safeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || QDir::isAbsolutePath(name))
        return false;
    // Whole path parts are compared: "a/../b" is refused, "a..b" passes.
    const QStringList parts = name.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

// The file is written unbuffered, each of libarchive's blocks at once, so
// that a write that fails is seen here with the system's reason.
struct ZipWriter::FileOut {
    static la_ssize_t write(struct archive*, void* client, const void* buffer, size_t length)
    {
        auto* w = static_cast<ZipWriter*>(client);
        // Cleared first, so that an errno left by an earlier call is not taken for a full disk.
        errno = 0;
        const qint64 n = w->m_file->write(static_cast<const char*>(buffer), qint64(length));
        if (n == qint64(length))
            return la_ssize_t(n);
        if (noRoom(errno))
            w->m_diskFull = true;
        // A short write counts as failed too. The -1 makes the libarchive call in progress fail,
        // and its caller then asks writeError() for the reason.
        return -1;
    }
};

ZipWriter::ZipWriter(const QString& path) : m_path(path) {}

ZipWriter::~ZipWriter() { abandon(); }

QString ZipWriter::writeError() const
{
    // The file's own error comes first, as the write callback gives libarchive no message. It must
    // be read before abandon() lets go of both objects; as the argument of fail() it is.
    return m_file && m_file->error() != QFileDevice::NoError ? m_file->errorString() : libError(m_a);
}

bool ZipWriter::fail(const QString& what)
{
    // Always returns false, so callers can return it directly. m_diskFull outlives the abandon and
    // is reset only by the next open().
    m_error = what;
    abandon();
    return false;
}

bool ZipWriter::open()
{
    abandon();
    m_error.clear();
    m_diskFull = false;
    m_file = std::make_unique<PrivateSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(m_file->errorString());
    m_a = archive_write_new();
    if (!m_a)
        return fail(QStringLiteral("out of memory"));
    // No padding after the archive's last byte.
    archive_write_set_bytes_in_last_block(m_a, 1);
    if (archive_write_set_format_zip(m_a) != ARCHIVE_OK
        || archive_write_open(m_a, this, nullptr, FileOut::write, nullptr) != ARCHIVE_OK)
        return fail(libError(m_a));
    return true;
}

bool ZipWriter::header(const QString& name, qint64 size, const QDateTime& modified)
{
    if (!m_a)
        return fail(QStringLiteral("the archive is not open"));
    // An entry still open is finished here, so a caller may begin the next one without ending the
    // last.
    if (m_inEntry && !endEntry())
        return false;
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname_utf8(e, name.toUtf8().constData());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0600); // the owner's alone, also once extracted
    archive_entry_set_mtime(e, modified.toSecsSinceEpoch(), 0);
    // A negative size means the length is not known beforehand, as for beginEntry(), and is left
    // unset.
    if (size >= 0)
        archive_entry_set_size(e, size);
    const int r = archive_write_header(m_a, e);
    archive_entry_free(e);
    if (r != ARCHIVE_OK)
        return fail(writeError());
    m_inEntry = true;
    return true;
}

bool ZipWriter::writeRaw(const char* data, qint64 size)
{
    while (size > 0) {
        const la_ssize_t n = archive_write_data(m_a, data, size_t(size));
        // libarchive may take fewer bytes than offered, hence the loop; 0 is treated as a failure
        // because the loop would never end on it.
        if (n <= 0)
            return fail(writeError());
        data += n;
        size -= n;
    }
    return true;
}

bool ZipWriter::addData(const QString& name, const QByteArray& data, const QDateTime& modified)
{
    return header(name, data.size(), modified) && writeRaw(data.constData(), data.size()) && endEntry();
}

bool ZipWriter::addFile(const QString& name, const QString& sourcePath, const std::function<void(qint64)>& progress,
                        const WorkStop* stop)
{
    QFile in(sourcePath);
    // A source that cannot be opened fails the whole archive, not just this entry: the entries
    // added before it are dropped too.
    if (!in.open(QIODevice::ReadOnly))
        return fail(sourcePath + QStringLiteral(": ") + in.errorString());
    if (!header(name, in.size(), QFileInfo(in).lastModified()))
        return false;
    qint64 done = 0;
    QByteArray buf;
    // A file of 200000 bytes goes in four pieces, with progress told 65536, 131072, 196608 and
    // 200000. The stop is looked at before each piece; an empty file skips the loop and reports no
    // progress.
    while (!in.atEnd()) {
        if (stop && stop->asked())
            return fail(QStringLiteral("The work was cancelled."));
        buf = in.read(kChunk);
        if (buf.isEmpty() && in.error() != QFileDevice::NoError)
            return fail(sourcePath + QStringLiteral(": ") + in.errorString());
        if (!writeRaw(buf.constData(), buf.size()))
            return false;
        done += buf.size();
        if (progress)
            progress(done);
    }
    return endEntry();
}

bool ZipWriter::beginEntry(const QString& name, const QDateTime& modified) { return header(name, -1, modified); }

bool ZipWriter::write(const QByteArray& data)
{
    if (!m_inEntry)
        return fail(QStringLiteral("no entry is open"));
    return writeRaw(data.constData(), data.size());
}

bool ZipWriter::endEntry()
{
    // Having no entry open is a success, so header() and commit() can rely on this whatever came
    // before.
    if (!m_inEntry)
        return true;
    m_inEntry = false;
    if (archive_write_finish_entry(m_a) != ARCHIVE_OK)
        return fail(writeError());
    return true;
}

bool ZipWriter::commit()
{
    if (!m_a || !m_file)
        return fail(QStringLiteral("the archive is not open"));
    if (!endEntry())
        return false;
    // Closing writes the zip's central directory, so its result must be checked before the file is
    // committed; freeing alone would lose that failure.
    if (archive_write_close(m_a) != ARCHIVE_OK)
        return fail(writeError());
    archive_write_free(m_a);
    // Cleared at once, so that a failed file commit below, which ends in abandon(), does not free
    // the archive a second time.
    m_a = nullptr;
    errno = 0;
    if (!m_file->commit()) {
        if (noRoom(errno))
            m_diskFull = true;
        return fail(m_file->errorString());
    }
    // With both members empty, the abandon() in the destructor or a later open() has nothing left
    // to cancel.
    m_file.reset();
    return true;
}

void ZipWriter::abandon()
{
    if (m_a) {
        // Freeing closes the archive, which may still write to the file;
        // the file is cancelled afterwards, so nothing reaches the target.
        archive_write_free(m_a);
        m_a = nullptr;
    }
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    m_inEntry = false;
}

// ---------------------------------------------------------------------------

bool ZipReader::walk(const std::function<bool(::archive*, const ZipEntry&)>& fn)
{
    // The callback returning false ends the walk but is no error in itself: the result is false
    // only if libarchive failed or m_error was set meanwhile. Callers therefore keep their own
    // flag for how their entry went.
    m_error.clear();
    struct archive* a = archive_read_new();
    // The central directory names the entries and their sizes: an entry is
    // reached without unpacking the ones before it.
    archive_read_support_format_zip_seekable(a);
    bool ok = archive_read_open_filename(a, QFile::encodeName(m_path).constData(), size_t(kChunk)) == ARCHIVE_OK;
    if (!ok)
        m_error = libError(a);
    archive_entry* e = nullptr;
    while (ok) {
        const int r = archive_read_next_header(a, &e);
        if (r == ARCHIVE_EOF)
            break;
        // Anything but a plain success ends the walk, libarchive's warnings included.
        if (r != ARCHIVE_OK) {
            m_error = libError(a);
            ok = false;
            break;
        }
        const char* utf8 = archive_entry_pathname_utf8(e);
        const char* raw = archive_entry_pathname(e);
        // The name falls back to the local 8-bit encoding when libarchive has no UTF-8 form of it;
        // a size the archive does not give is passed on as -1.
        ZipEntry entry{utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(raw ? raw : ""),
                       archive_entry_size_is_set(e) ? qint64(archive_entry_size(e)) : -1};
        if (!fn(a, entry))
            break;
    }
    archive_read_free(a);
    return ok && m_error.isEmpty();
}

namespace {
bool readEntry(struct archive* a, const std::function<bool(const char*, qint64)>& sink, QString* error)
{
    char buf[kChunk];
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buf, sizeof buf);
        if (n == 0)
            return true;
        if (n < 0) {
            *error = libError(a);
            return false;
        }
        // A sink that refuses sets no error here; giving a reason is up to the sink.
        if (!sink(buf, n))
            return false;
    }
}
} // namespace

bool ZipReader::entries(std::vector<ZipEntry>* out)
{
    out->clear();
    return walk([&](::archive*, const ZipEntry& e) {
        out->push_back(e);
        return true;
    });
}

bool ZipReader::read(const QString& name, QByteArray* out)
{
    out->clear();
    return read(name, [out](const char* d, qint64 n) {
        // After a failure midway, the pieces unpacked so far are still in the array.
        out->append(d, n);
        return true;
    });
}

bool ZipReader::read(const QString& name, const std::function<bool(const char*, qint64)>& sink)
{
    bool found = false;
    bool good = false;
    const bool ok = walk([&](::archive* a, const ZipEntry& e) {
        if (e.name != name)
            return true;
        found = true;
        good = readEntry(a, sink, &m_error);
        // The first entry of that name ends the walk, whether it unpacked or not; a later one with
        // the same name is not reached.
        return false;
    });
    if (ok && !found && m_error.isEmpty())
        m_error = name + QStringLiteral(": no such entry");
    // `good` is needed besides `ok`: a sink that stops without setting m_error leaves the walk
    // itself successful.
    return ok && found && good;
}

bool ZipReader::extractAll(const QString& dir)
{
    const QDir target(dir);
    bool good = true;
    const bool ok = walk([&](::archive* a, const ZipEntry& e) {
        if (!safeEntryName(e.name)) {
            m_error = e.name + QStringLiteral(": entry name leaves the folder");
            // Sets the outcome and ends the walk in one step. The files extracted before this
            // entry stay in the folder.
            return good = false;
        }
        if (e.name.endsWith(QLatin1Char('/')))
            return good = target.mkpath(e.name);
        const QString path = target.filePath(e.name);
        // An archive may hold "a/b.txt" with no entry for "a/", so the parent folder is made for
        // each file.
        QFileInfo(path).dir().mkpath(QStringLiteral("."));
        PrivateSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            m_error = path + QStringLiteral(": ") + f.errorString();
            return good = false;
        }
        good = readEntry(
            a,
            [&](const char* d, qint64 n) {
                if (f.write(d, n) == n)
                    return true;
                m_error = path + QStringLiteral(": ") + f.errorString();
                return false;
            },
            &m_error);
        // Committed only once the entry has been read to its end, so one that breaks off midway
        // does not go on to its final name.
        if (good && !f.commit()) {
            m_error = path + QStringLiteral(": ") + f.errorString();
            good = false;
        }
        return good;
    });
    return ok && good;
}

} // namespace zip
