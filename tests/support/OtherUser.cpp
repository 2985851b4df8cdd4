/*
 * Runs a copy of the running test program as another user of the machine and finds out beforehand
 * whether that user could run it. userReaches() judges a path by owner, group and mode, folder by
 * folder, using the account's ids. runThisProgramAs() relies on it to decide which libraries must
 * be copied beside the program, then starts the copy through runuser.
 */
#include "OtherUser.h"

#include "ChildProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <vector>

#include <grp.h>
#include <link.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qotest {

namespace {

struct Account {
    uid_t uid = 0;
    std::vector<gid_t> groups;
};

bool account(const QByteArray& user, Account& out)
{
    const passwd* pw = ::getpwnam(user.constData());
    if (!pw)
        return false;
    out.uid = pw->pw_uid;
    int n = 16;
    out.groups.resize(n);
    // When the array is too small, getgrouplist fails and puts the number needed into n: for 20
    // groups the first call sets n to 20 and the second succeeds. The resize after the loop cuts
    // the array to the groups found.
    while (::getgrouplist(user.constData(), pw->pw_gid, out.groups.data(), &n) < 0)
        out.groups.resize(n);
    out.groups.resize(n);
    return true;
}

// The user's rights on one path by its owner, group and mode.
bool allows(const Account& a, const QString& path, const char* rights)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (a.uid == 0)
        return true;
    // Only one set of bits counts, as in the kernel: an owner is judged by the owner's bits even
    // where the group's would allow more. With mode 0640 a member of the group has shift 3, so r
    // tests 040 and is allowed, and w tests 020 and is not.
    int shift = 0; // the others' bits
    if (st.st_uid == a.uid)
        shift = 6;
    else if (std::find(a.groups.begin(), a.groups.end(), st.st_gid) != a.groups.end())
        shift = 3;
    for (const char* r = rights; *r; ++r) {
        const int bit = *r == 'r' ? 4 : *r == 'w' ? 2 : 1;
        if (!(st.st_mode & (bit << shift)))
            return false;
    }
    return true;
}

// Called by dl_iterate_phdr for each loaded object; returning 0 goes on to the next. The program
// itself comes with an empty name and is passed over, as it is copied separately.
int addLoaded(dl_phdr_info* info, size_t, void* data)
{
    // The kernel's own object has a name but no file.
    if (info->dlpi_name && info->dlpi_name[0] == '/')
        static_cast<QStringList*>(data)->append(QFile::decodeName(info->dlpi_name));
    return 0;
}

} // namespace

bool userReaches(const QByteArray& user, const QString& path, const char* rights, QString* why)
{
    Account a;
    if (!account(user, a)) {
        if (why)
            *why = QStringLiteral("there is no user %1").arg(QString::fromLocal8Bit(user));
        return false;
    }
    // Links are resolved first, so the folders checked are those the file really lies in.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty()) {
        if (why)
            *why = path + QStringLiteral(" is not there");
        return false;
    }
    QString folder = QStringLiteral("/");
    const QStringList parts = real.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // For /a/b/f this asks for x on /, /a and /a/b; the last part is added after the final check
    // and is judged by rights below.
    for (int i = 0; i < parts.size(); ++i) {
        if (!allows(a, folder, "x")) {
            if (why)
                *why = QStringLiteral("the folder %1 is closed to %2").arg(folder, QString::fromLocal8Bit(user));
            return false;
        }
        folder = QDir(folder).filePath(parts[i]);
    }
    if (!allows(a, real, rights)) {
        if (why)
            *why = QStringLiteral("%1 is closed to %2").arg(real, QString::fromLocal8Bit(user));
        return false;
    }
    return true;
}

QString tempFolderFor(const QByteArray& user)
{
    // Asks only for passage through the folder: x lets the user reach what lies inside, not list
    // or create anything.
    for (const QString& folder : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp")})
        if (userReaches(user, folder, "x"))
            return QFileInfo(folder).canonicalFilePath();
    return {};
}

// Whatever prevents the start is told in cannot, and the run ends there. The copies are made in
// folder, which is also the child's working directory.
AsUserRun runThisProgramAs(const QByteArray& user, const QString& folder, const QProcessEnvironment& env, int waitMs)
{
    AsUserRun out;
    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    if (::geteuid() != 0 || runuser.isEmpty()) {
        out.cannot = QStringLiteral("it needs root and runuser");
        return out;
    }
    const QString name = QString::fromLocal8Bit(user);
    // Qt's plugins (the screen the program draws on) are the system's.
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    QString why;
    if (!userReaches(user, plugins, "rx", &why)) {
        out.cannot = QStringLiteral("%1 cannot load Qt's plugins: %2").arg(name, why);
        return out;
    }
    const QDir dir(folder);
    const QString bin = dir.filePath(QStringLiteral("bin")), lib = dir.filePath(QStringLiteral("lib"));
    // Mode 0755: the copies belong to root, so the other user gets at them through the group's or
    // the others' bits.
    constexpr QFile::Permissions kOpen = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                         | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QString program = QDir(bin).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // QFile::copy does not overwrite, so a folder that already holds a copy of the program ends
    // here.
    if (!dir.mkpath(bin) || !QFile::setPermissions(bin, kOpen)
        || !QFile::copy(QCoreApplication::applicationFilePath(), program) || !QFile::setPermissions(program, kOpen)) {
        out.cannot = QStringLiteral("the program could not be copied into %1").arg(bin);
        return out;
    }
    QStringList loaded;
    ::dl_iterate_phdr(addLoaded, &loaded);
    bool ownLibraries = false;
    for (const QString& path : loaded) {
        // A library the user reaches where it lies is not copied.
        if (userReaches(user, path))
            continue;
        const QString copy = QDir(lib).filePath(QFileInfo(path).fileName());
        if (!dir.mkpath(lib) || !QFile::setPermissions(lib, kOpen) || !QFile::copy(path, copy)
            || !QFile::setPermissions(copy, kOpen)) {
            out.cannot = QStringLiteral("the library %1 could not be copied into %2").arg(path, lib);
            return out;
        }
        ownLibraries = true;
    }
    // Checked on the finished copy, which also covers every folder above it.
    if (!userReaches(user, program, "rx", &why)) {
        out.cannot = QStringLiteral("%1 cannot run the copy of the program: %2").arg(name, why);
        return out;
    }
    QProcessEnvironment e = env;
    if (ownLibraries) {
        const QString before = e.value(QStringLiteral("LD_LIBRARY_PATH"));
        // The copies come first in the search path, ahead of any folders the caller's environment
        // names.
        e.insert(QStringLiteral("LD_LIBRARY_PATH"), before.isEmpty() ? lib : lib + QLatin1Char(':') + before);
    }
    ChildOptions options(waitMs);
    options.workingDir = folder;
    options.environment = e;
    options.mergeErrors = true;
    const ChildRun run = runChild(runuser, {QStringLiteral("-u"), name, QStringLiteral("--"), program}, options);
    // The exit code counts only when this is true: the child ended and did so by exiting.
    out.ran = run.ended && run.exited;
    out.exitCode = run.exitCode;
    out.output = run.output;
    return out;
}

} // namespace qotest
