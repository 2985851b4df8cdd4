#pragma once
// Zip archives over libarchive. The writer builds the archive under a
// temporary name next to its target and moves it into place only when every
// entry was written, so a failed or abandoned archive leaves no half file.
// The reader lists entries and takes them out (tests, restore tools).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct archive;
class QSaveFile;
class WorkStop;

namespace zip {

class ZipWriter {
public:
    explicit ZipWriter(const QString& path);
    ~ZipWriter(); // abandons an archive that was not committed
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool open();

    // One entry from memory, or from a file read in pieces (progress gets the
    // bytes written of this entry so far; a stop asked of long work ends the
    // entry as failed).
    bool addData(const QString& name, const QByteArray& data, const QDateTime& modified = QDateTime::currentDateTime());
    bool addFile(const QString& name, const QString& sourcePath,
                 const std::function<void(qint64)>& progress = {}, const WorkStop* stop = nullptr);

    // An entry written piece by piece when its size is not known in advance.
    bool beginEntry(const QString& name, const QDateTime& modified = QDateTime::currentDateTime());
    bool write(const QByteArray& data);
    bool endEntry();

    // Finishes the archive and moves it to its name (replacing a file there).
    bool commit();
    // Drops what was written; the target is left as it was.
    void abandon();

    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    // The last failure was a write that found no room on the disk.
    bool diskFull() const { return m_diskFull; }

private:
    struct FileOut; // libarchive's writes into m_file
    bool header(const QString& name, qint64 size, const QDateTime& modified);
    bool writeRaw(const char* data, qint64 size);
    bool fail(const QString& what);
    // Why a write failed: the file's reason when the file refused it.
    QString writeError() const;

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    ::archive* m_a = nullptr;
    bool m_inEntry = false;
    QString m_error;
    bool m_diskFull = false;
};

struct ZipEntry {
    QString name;
    qint64 size = 0;
};

class ZipReader {
public:
    explicit ZipReader(const QString& path) : m_path(path) {}

    // The entries in archive order; false when the file is no readable zip.
    bool entries(std::vector<ZipEntry>* out);
    // One entry's content; false when it is missing or unreadable.
    bool read(const QString& name, QByteArray* out);
    // One entry's content in pieces as it is unpacked, never whole in memory;
    // sink returns false to stop, and the read then fails with an empty
    // errorString() (the sink knows why it stopped).
    bool read(const QString& name, const std::function<bool(const char*, qint64)>& sink);
    // Every entry written below dir (entry folders created); an entry whose
    // name would leave dir is refused.
    bool extractAll(const QString& dir);

    QString errorString() const { return m_error; }

private:
    // Calls fn for each entry header with the open archive; fn returns false
    // to stop.
    bool walk(const std::function<bool(::archive*, const ZipEntry&)>& fn);

    QString m_path;
    QString m_error;
};

} // namespace zip
