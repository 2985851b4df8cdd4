#include "PrivateFiles.h"

#include <QFile>
#include <sys/stat.h>

namespace {
constexpr QFile::Permissions kOthers =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
}

namespace PrivateFiles {

void ownerOnlyFromNowOn() { ::umask(S_IRWXG | S_IRWXO); }

bool ownerOnly(const QString& path)
{
    const QFile::Permissions now = QFile::permissions(path);
    if (!(now & kOthers))
        return true;
    return QFile::setPermissions(path, now & ~kOthers);
}

} // namespace PrivateFiles

bool PrivateSaveFile::open(OpenMode mode)
{
    if (!QSaveFile::open(mode))
        return false;
    // The new file takes the replaced one's permissions when opened: only
    // the owner's are kept.
    const Permissions now = permissions();
    return !(now & kOthers) || setPermissions(now & ~kOthers);
}
