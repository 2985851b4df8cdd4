/*
 * Finds a system-information program through settings laid out like registry keys and starts it
 * detached. StartSysInfoProgram takes the path from SysInfoProgram, which tries two keys in turn
 * through GetKeyValue; an empty path means nothing is started.
 */
#include "SysInfo.h"

#include "platform/AppEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace sysinfo {

namespace {
constexpr int kBufferChars = 1024;
const char* const kRoot = "HKEY_LOCAL_MACHINE";
} // namespace

bool GetKeyValue(const QString& root, const QString& key, const QString& valueName, QString& result)
{
    result.clear();
    QString path = root + QLatin1Char('/') + key + QLatin1Char('/') + valueName;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const auto settings = AppEnv::registry();
    if (!settings->contains(path))
        return false;
    const QVariant v = settings->value(path);
    QString text;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: text = QString::number(v.toLongLong()); break;
    default: text = v.toString(); break;
    }
    while (text.endsWith(QChar(0)))
        text.chop(1);
    // A text of 1023 characters is read and one of 1024 is refused; the result then stays empty
    // from the clear above.
    if (text.size() >= kBufferChars)
        return false;
    result = text;
    return true;
}

QString SysInfoProgram()
{
    QString value;
    // PATH is returned without a look at the disk, so it wins over the second key even when no
    // such file exists. Only the folder named by the second key is tested for the program.
    if (GetKeyValue(QLatin1String(kRoot), QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), value)
        && !value.trimmed().isEmpty())
        return value.trimmed();
    if (GetKeyValue(QLatin1String(kRoot), QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                    QStringLiteral("MSINFO"), value)
        && !value.trimmed().isEmpty()) {
        const QString exe = QDir(QDir::fromNativeSeparators(value.trimmed())).filePath(QStringLiteral("MSINFO32.EXE"));
        if (QFileInfo(exe).isFile())
            return exe;
    }
    return {};
}

bool StartSysInfoProgram()
{
    const QString program = SysInfoProgram();
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(QDir::fromNativeSeparators(program), {}, AppEnv::home());
}

} // namespace sysinfo
