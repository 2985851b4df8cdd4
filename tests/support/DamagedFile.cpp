/*
 * Looks up a tree's root page through SQLite, then writes over that page directly in the file.
 */
#include "DamagedFile.h"

#include "platform/Connection.h"

#include <QFile>

namespace qotest {

bool overwriteRootPage(const QString& file, const QString& name)
{
    int page = 0;
    {
        Connection c;
        ConnectionParams p;
        p.database = file;
        p.readOnly = true;
        if (!c.open(p))
            return false;
        page = c.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {name}).toInt();
    }
    // A name not found gives 0, and page 1 holds the file's header.
    if (page <= 1)
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray header = f.read(100);
    if (header.size() < 100)
        return false;
    // Big-endian: bytes 0x10 0x00 give 4096, so page 5 starts at 16384.
    const int pageSize = (uchar(header[16]) << 8) | uchar(header[17]);
    return f.seek(qint64(page - 1) * pageSize) && f.write(QByteArray(pageSize, char(0xA5))) == pageSize;
}

} // namespace qotest
