/*
 * Passes one weighing to a separate program through a single row in an SQLite file, and blanks the
 * portal password in that row afterwards. The portal login is checked, login and pass data are
 * laid out in column order, and the row replaces whatever the table held, after which a timer is
 * armed. When the time is up, or the application quits first, the file is opened anew for the
 * blanking. The program is launched separately, so the row has to be written before it starts.
 */
#include "PassHandOver.h"

#include "PortalLogin.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace handover {

QString consignee(const PassData& p)
{
    // Party "ABC", village "X" and material "Sand" give "ABC-X-Sand"; without a village the result
    // is "ABC-Sand".
    QString s = p.cashParty.isEmpty() ? p.party : p.cashParty;
    if (!p.village.isEmpty())
        s += QStringLiteral("-") + p.village;
    return s + QStringLiteral("-") + p.material;
}

QStringList rowValues(const PortalLogin& login, const PassData& p, const QString& kind)
{
    // The program reads the password as the portal wants it.
    const QString password = PortalPassword(login.password);
    // The order is the contract: writeWeightEntry pairs these values with the columns of
    // WeightEntry by position alone, so a value moved here lands in another column without an
    // error.
    return {login.link,    login.login,   password,   login.mobile,  QStringLiteral("NORMAL"), p.passTons,
            p.truck,       p.vhlType,     p.km,       p.driver,      p.licNo,                  p.transporter,
            p.sspRange,    p.sspNo,       p.district, p.taluka,      p.village,                consignee(p),
            p.partyMobile, QString(),     QStringLiteral("1"),       kind};
}

QString portalCheck(const PortalLogin& login, bool inward)
{
    if (login.link.isEmpty())
        return QStringLiteral("Invalid Link address");
    if (login.login.isEmpty())
        return QStringLiteral("Invalid Web Login");
    // Tested before the empty check, because an unreadable password also decrypts to "" and would
    // otherwise be reported as missing.
    if (PortalPasswordUnreadable(login.password))
        return QStringLiteral("The stored Web Login Password cannot be read at this login.");
    if (PortalPassword(login.password).isEmpty())
        return QStringLiteral("Invalid Web Login Password");
    if (login.mobile.isEmpty())
        return inward ? QStringLiteral("Invalid Link MobileNo") : QStringLiteral("Invalid Register Mobile No");
    return {};
}

QString royaltyDbPath() { return AppEnv::path(QStringLiteral("Royalty.db")); }

bool royaltyDbExists() { return QFileInfo(royaltyDbPath()).isFile(); }

QString royaltyDbMissingMessage() { return QStringLiteral("Royalty.db Not Found..."); }

namespace {

const QString kPasswordColumn = QStringLiteral("WebPw");

// Returns false so that callers can report and leave in one statement; a null error is accepted,
// as the timed clearing passes none.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

// The hand-over file, owner-only, with a rollback journal that is removed
// after each write and freed space overwritten, so that an emptied password
// stays in no file.
bool openHandOverFile(Connection& cn, const QString& path, QString* error)
{
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ConnectionParams p;
    p.database = path;
    if (!cn.open(p))
        return fail(error, cn.errorText());
    // Set again because the file may exist only since the open, in which case the call above was
    // skipped.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // secure_delete holds for the connection and not for the file, so code that changes the
    // password has to open the file through this function.
    if (!cn.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) || !cn.exec(QStringLiteral("PRAGMA secure_delete = ON")))
        return fail(error, cn.errorText());
    return true;
}

void clearLater(const QString& name, int seconds, std::function<void()> clear)
{
    struct Pending {
        QPointer<QTimer> timer;
        std::function<void()> clear;
    };
    // One entry per name, kept between calls. The timer's handlers look the entry up by name when
    // they run, so they use the latest `clear` and not the one given when the timer was made.
    static QHash<QString, Pending> pending;
    Pending& p = pending[name];
    p.clear = std::move(clear);
    // The timer belongs to the application object; the QPointer turns null when it is deleted, and
    // a later call then makes a new one.
    if (!p.timer && QCoreApplication::instance()) {
        p.timer = new QTimer(QCoreApplication::instance());
        p.timer->setSingleShot(true);
        QObject::connect(p.timer, &QTimer::timeout, p.timer, [name] {
            if (const auto f = pending.value(name).clear)
                f();
        });
        // Ending the program empties it too.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, p.timer, [name] {
            // An inactive timer has already fired and done its clearing, so only a pending one is
            // brought forward here.
            const Pending q = pending.value(name);
            if (q.timer && q.timer->isActive()) {
                q.timer->stop();
                if (q.clear)
                    q.clear();
            }
        });
    }
    // Starting a running timer begins its wait anew: calls at 0 and 40 seconds with a wait of 60
    // clear once, at 100.
    if (p.timer)
        p.timer->start(seconds * 1000);
}

int handOverSeconds()
{
    // A negative or non-numeric setting gives 0, which clears as soon as the event loop runs
    // again.
    return qMax(0, AppEnv::registry()->value(QStringLiteral("Programs/OnlinePassClearSeconds"), 60).toInt());
}

bool writeWeightEntry(const QStringList& values, QString* error)
{
    const schema::Table* t = schema::find(schema::Db::Royalty, QStringLiteral("WeightEntry"));
    // The loop below pairs columns and values by index, so the counts must agree before anything
    // is written.
    if (!t || int(t->cols.size()) != values.size())
        return fail(error, QStringLiteral("WeightEntry: wrong number of values"));
    Connection cn;
    if (!openHandOverFile(cn, royaltyDbPath(), error))
        return false;
    QString why;
    if (!schema::create(cn, schema::Db::Royalty, &why))
        return fail(error, why);
    RowValues row;
    for (size_t i = 0; i < t->cols.size(); ++i)
        row.add(QLatin1String(t->cols[i].name), values.at(int(i)));
    TransactionGuard tx(cn);
    if (!tx.ok() || !cn.exec(QStringLiteral("DELETE FROM WeightEntry")) ||
        !RowWriter(cn, QStringLiteral("WeightEntry")).insert(row) || !tx.commit())
        return fail(error, cn.errorText());
    clearLater(QStringLiteral("WeightEntry"), handOverSeconds(), [] { clearHandedPassword(); });
    return true;
}

bool clearHandedPassword(QString* error)
{
    // Leaves early because opening a connection could create the file just to find nothing in it.
    if (!royaltyDbExists())
        return true;
    Connection cn;
    if (!openHandOverFile(cn, royaltyDbPath(), error))
        return false;
    // No value means that the lookup failed; false means that the table is not there, so there is
    // nothing to empty.
    const std::optional<bool> there = cn.hasTable(QStringLiteral("WeightEntry"));
    if (!there)
        return fail(error, cn.errorText());
    if (!*there)
        return true;
    // COALESCE treats NULL as empty, so a row without a password is not written again.
    if (!cn.exec(QStringLiteral("UPDATE WeightEntry SET %1 = '' WHERE COALESCE(%1, '') <> ''").arg(kPasswordColumn)))
        return fail(error, cn.errorText());
    return true;
}

bool startPassProgram(QString* error)
{
    const QString cmd =
        AppEnv::registry()->value(QStringLiteral("Programs/OnlinePass")).toString().trimmed();
    // Splits at spaces outside double quotes: "C:/Pass Dir/p.exe" -x in quotes as shown gives the
    // program and one argument, while the same path unquoted would break after "C:/Pass".
    QStringList parts = QProcess::splitCommand(cmd);
    const QString notStarted = QStringLiteral("Online Pass Program Not Found...");
    if (parts.isEmpty()) {
        if (error)
            *error = notStarted;
        return false;
    }
    const QString program = parts.takeFirst();
    if (!QProcess::startDetached(program, parts, AppEnv::home())) {
        if (error)
            *error = notStarted;
        return false;
    }
    return true;
}

} // namespace handover
