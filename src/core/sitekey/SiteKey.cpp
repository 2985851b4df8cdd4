/*
 * Finds, stores and opens the key that encrypts the stored passwords. find() weighs three sources:
 * the wrapped keys in the password rows, this station's cached copy, and the encrypted values
 * themselves. It returns a Finding that settle() then acts on: wrapped key first, then the open
 * key in Secrets, then the station's copy, and last the older values. Reads answer in three ways
 * (yes, no, could not be read), because a failed read taken for "nothing there" would lead to a
 * new key over values that still need the old one.
 */
#include "SiteKey.h"

#include "SitePassword.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"
#include "platform/KeyWrap.h"
#include "platform/Secrets.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace sitekey {
namespace {

// Where encrypted values are kept (the year tables live in the main database).
struct Target {
    const char* table;
    const char* column;
};
// Both the search for values under a data key and the carrying over walk this list, so a new
// encrypted column must be added here to be seen by either. The names are put into the SQL text
// itself and must stay constants.
constexpr Target kTargets[] = {
    {"CompanyMast", "WebPw"},
    {"MinesMaster", "WebPw"},
    {"Backup", "EmailPassword"},
};

// The statements below spell the table name out again; a change here must be made there too.
const QString kCacheTable = QStringLiteral("SiteKey");

// This station's copy of the key as stored ("" when there is none);
// nothing when Master.db could not be read.
std::optional<QString> readCache(Connection& local)
{
    // A closed Master.db counts as "no copy", not as a failed read, so find() may still ask for a
    // copy to be written.
    if (!local.isOpen())
        return QString();
    const std::optional<bool> there = local.hasTable(kCacheTable);
    if (!there || !*there)
        return there ? std::optional<QString>(QString()) : std::nullopt;
    bool ok = false;
    const QVariant v = local.scalar(QStringLiteral("SELECT KeyWrap FROM SiteKey") + local.dialect().limit(1), {}, &ok);
    if (!ok)
        return std::nullopt;
    return v.toString();
}

// Replaces the station's copy with one row. Each step runs only while ok holds, so the first
// failure skips the rest.
bool writeCache(Connection& local, const QByteArray& key, const QByteArray& stationKey, QString* error)
{
    // The table is created from the schema first, outside the transaction, so a station without it
    // can take the copy.
    const schema::Table* t = schema::find(schema::Db::Local, kCacheTable);
    bool ok = t != nullptr;
    for (const QString& sql : t ? schema::createStatements(local.dialect(), *t) : QStringList())
        ok = ok && local.exec(sql);
    // Delete and insert share one commit, which is reached only when both succeeded; the table
    // therefore goes from the old copy to the new one without a committed empty state.
    TransactionGuard tr(local);
    ok = ok && tr.ok() && local.exec(QStringLiteral("DELETE FROM SiteKey"))
         && local.exec(QStringLiteral("INSERT INTO SiteKey (KeyId, KeyWrap) VALUES (?, ?)"),
                       {KeyWrap::keyId(key), KeyWrap::wrapForStation(key, stationKey)})
         && tr.commit();
    if (!ok && error)
        *error = local.errorText();
    return ok;
}

// A value encrypted with a data key lies in the database; nothing when
// that could not be read.
std::optional<bool> anyValueUnderDataKey(Connection& main)
{
    // One hit is enough to answer true. A table that does not exist holds no values and is passed
    // over, but a failed read ends the search, since the unread table might hold the only such
    // value.
    for (const Target& t : kTargets) {
        const QString table = QLatin1String(t.table);
        const std::optional<bool> there = main.hasTable(table);
        if (!there)
            return std::nullopt;
        if (!*there)
            continue;
        bool ok = false;
        const QVariant n = main.scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 LIKE ?").arg(table, QLatin1String(t.column)),
            {QStringLiteral("dk1:%")}, &ok);
        if (!ok)
            return std::nullopt;
        if (n.toInt() > 0)
            return true;
    }
    return false;
}

// What the login is told when the key's rows could not be read: nothing is
// made or written on what was not read.
QString notReadProblem(const QString& why)
{
    return QStringLiteral("The key of the stored passwords could not be read: %1\r\n"
                          "They cannot be read at this login; log in again once the database answers.")
        .arg(why);
}

QString keyFileProblem(const KeyWrap::StationKey& sk)
{
    return QStringLiteral("The key file %1 cannot be read: %2.\r\n"
                          "It is left as it is. The passwords an earlier version saved on this station, and this "
                          "station's copy of the key for offline work, cannot be read until the file is mended or "
                          "moved away (then enter those passwords again).")
        .arg(QDir::toNativeSeparators(KeyWrap::stationKeyPath()), sk.why);
}

} // namespace

// Tries the row's own wrapped key first and the station's copy second; only when both fail does it
// decide between a new key, a lost key and a key that another site password still opens. Problems
// are collected along the way, so a finding can carry a usable key and a message together.
Finding find(Connection& main, Connection& local, const QString& sitePassword, const SitePasswordRow& row)
{
    Finding f;
    QStringList problems;

    // The row as stored now, and the keys the site's wrapped forms name.
    SitePasswordRow current = row;
    QSet<QString> siteIds;
    bool anyWrap = false, otherWraps = false;
    bool read = false;
    // The rows are read again because the caller's row may be older than the table; the hash in
    // `stored` tells which one is this password's.
    const std::vector<SitePasswordRow> rows = ReadSitePasswords(main, &read);
    if (!read) {
        f.problem = notReadProblem(main.errorText());
        return f;
    }
    for (const SitePasswordRow& r : rows) {
        const bool self = r.stored == row.stored;
        if (self)
            current = r;
        if (r.keyWrap.trimmed().isEmpty())
            continue;
        anyWrap = true;
        otherWraps = otherWraps || !self;
        // A wrapped form whose id cannot be told still counts in anyWrap but adds nothing to
        // siteIds, so siteIds may be empty although the site has a key.
        if (const QString id = KeyWrap::idOf(r.keyWrap); !id.isEmpty())
            siteIds.insert(id);
    }
    // settle() writes only if the row still holds exactly this text.
    f.rowWrapSeen = current.keyWrap;

    const KeyWrap::StationKey sk = KeyWrap::readStationKey();
    if (sk.state == KeyWrap::FileState::Damaged)
        problems << keyFileProblem(sk);
    QByteArray cacheKey;
    // Stays true when the key file is missing or damaged, as no read was tried then; false means
    // the copy itself could not be read and must not be overwritten.
    bool cacheRead = true;
    if (sk.state == KeyWrap::FileState::Ok) {
        const std::optional<QString> cached = readCache(local);
        cacheRead = cached.has_value();
        if (cached && !cached->isEmpty()) {
            const KeyWrap::Opened o = KeyWrap::unwrapForStation(*cached, sk.key);
            if (o.ok)
                cacheKey = o.key;
        }
    }

    bool wrapDamaged = false;
    if (!current.keyWrap.trimmed().isEmpty()) {
        const KeyWrap::Opened o = KeyWrap::unwrap(current.keyWrap, SitePasswordKeyText(sitePassword));
        if (o.ok) {
            f.key = o.key;
        } else {
            wrapDamaged = true;
            problems << QStringLiteral("The stored key of this site password cannot be read: %1.").arg(o.why);
        }
    }
    // The station's copy is taken only if it is the site's key as far as can be told. With siteIds
    // {A}, a copy with id B is refused, since the site's values are encrypted under A; with no id
    // known, the copy is accepted.
    if (f.key.isEmpty() && !cacheKey.isEmpty()
        && (siteIds.isEmpty() || siteIds.contains(KeyWrap::keyId(cacheKey)))) {
        f.key = cacheKey;
        f.rowWrapWanted = true;
        if (wrapDamaged)
            problems << QStringLiteral("This station's copy of the key still opens the stored passwords: the key of "
                                       "this site password will be written again from it.");
    }
    if (f.key.isEmpty()) {
        // No row holds a wrapped key, so the values decide: none under a data key means a new site
        // and a new key, while even one means its key is gone. If they cannot be read, neither is
        // concluded and no key is made.
        if (!anyWrap) {
            const std::optional<bool> underKey = anyValueUnderDataKey(main);
            if (!underKey) {
                problems << notReadProblem(main.errorText());
            } else if (*underKey) {
                problems << QStringLiteral("The stored passwords were saved with a key that no site password "
                                           "opens any more.");
                f.lostForGood = true;
            } else {
                f.fresh = true;
                f.key = KeyWrap::newKey();
                f.rowWrapWanted = true;
            }
        } else if (wrapDamaged) {
            problems << QStringLiteral("The stored passwords are kept as they are but cannot be read at this login.");
            if (otherWraps)
                problems << QStringLiteral("Log in once on this station with another site password: the next login "
                                           "with this one then mends its key.");
            // While another row still has a wrapped key, that password may open the values, so the
            // key is not given up.
            f.lostForGood = !otherWraps;
        } else {
            problems << QStringLiteral("This site password does not open the stored passwords yet: log in once on "
                                       "this station with a site password that does. Until then they cannot be "
                                       "read here.");
        }
    }
    // A missing key file still lets the copy be asked for, as settle() can have the file made.
    // Older values need a file that was read, hence the stricter test for carryOver.
    if (!f.key.isEmpty() && sk.state != KeyWrap::FileState::Damaged) {
        // A copy that could not be read is left as it is.
        f.cacheWanted = cacheRead && cacheKey != f.key;
        f.carryOver = sk.state == KeyWrap::FileState::Ok;
    }
    f.problem = problems.join(QStringLiteral("\r\n"));
    return f;
}

bool settle(Connection& main, Connection& local, const QString& sitePassword, const SitePasswordRow& row,
            Finding f, bool makeNew, QString* error)
{
    // The user agreed to give up the old key, so the finding's key is replaced and the same
    // writing path as for a new site follows.
    if (makeNew) {
        f.key = KeyWrap::newKey();
        f.fresh = true;
        f.rowWrapWanted = true;
        f.cacheWanted = KeyWrap::readStationKey().state != KeyWrap::FileState::Damaged;
    }
    if (f.key.isEmpty())
        return true; // this login goes on without the stored passwords

    if (f.rowWrapWanted) {
        const QString wrapped = KeyWrap::wrap(f.key, SitePasswordKeyText(sitePassword));
        // Only over what was found: another station may have stored a key
        // for the site meanwhile.
        bool ok = !wrapped.isEmpty() && AddKeyWrapColumn(main)
                  && main.exec(QStringLiteral("UPDATE SoftwarePassward SET KeyWrap = ? "
                                              "WHERE Passward = ? AND COALESCE(KeyWrap, '') = COALESCE(?, '')"),
                               {wrapped, row.stored, f.rowWrapSeen});
        const bool changedMeanwhile = ok && main.rowsAffected() == 0;
        if (changedMeanwhile) {
            // Looks once more and takes the other station's key if it opens without any problem or
            // further writing to the row. The whole finding is replaced, so the wishes for the
            // copy and the older values now belong to that key.
            const Finding again = find(main, local, sitePassword, row);
            if (!again.key.isEmpty() && !again.rowWrapWanted && again.problem.isEmpty()) {
                f = again;
            } else {
                ok = false;
                main.clearError();
            }
        }
        if (!ok) {
            if (error)
                *error = main.errorText().isEmpty() ? QStringLiteral("the stored key changed meanwhile")
                                                    : main.errorText();
            if (f.fresh)
                return false; // a key that nobody else could open is not used
            // This key came from the station's copy, not from a new site, so stored values may
            // depend on it; it is opened although its wrapped form was not written.
            Secrets::setDataKey(f.key);
            return false;
        }
    }
    // Must come before the carrying over, which does nothing without an open key and encrypts with
    // it.
    Secrets::setDataKey(f.key);

    QString why;
    bool ok = true;
    if (f.cacheWanted) {
        const KeyWrap::StationKey sk = KeyWrap::ensureStationKey();
        // With no usable key file or no open Master.db the copy is skipped without being counted
        // as a failure.
        if (sk.state == KeyWrap::FileState::Ok && local.isOpen())
            ok = writeCache(local, f.key, sk.key, &why);
    }
    if (ok && f.carryOver)
        ok = carryOverStationValues(main, &why) >= 0;
    if (!ok && error)
        *error = why;
    return ok;
}

// Only this station's copy can give the key here. A station that has no copy gets an empty key and
// no problem, so there is nothing to tell the user; a copy whose key file is missing or damaged is
// reported.
Finding findOffline(Connection& local)
{
    Finding f;
    const KeyWrap::StationKey sk = KeyWrap::readStationKey();
    const std::optional<QString> read = readCache(local);
    const QString cached = read.value_or(QString());
    if (sk.state == KeyWrap::FileState::Damaged) {
        f.problem = keyFileProblem(sk);
    } else if (!read) {
        f.problem = QStringLiteral("This station's copy of the key could not be read: %1").arg(local.errorText());
    } else if (!cached.isEmpty()) {
        if (sk.state == KeyWrap::FileState::Missing) {
            f.problem = QStringLiteral("The key file %1 is missing: this station's copy of the key cannot be opened.")
                            .arg(QDir::toNativeSeparators(KeyWrap::stationKeyPath()));
        } else {
            const KeyWrap::Opened o = KeyWrap::unwrapForStation(cached, sk.key);
            if (o.ok)
                f.key = o.key;
            else
                f.problem = QStringLiteral("This station's copy of the key cannot be read: %1.").arg(o.why);
        }
    }
    return f;
}

QString wrapForPassword(const QString& typedSitePassword)
{
    if (!Secrets::hasDataKey())
        return {};
    return KeyWrap::wrap(Secrets::dataKey(), SitePasswordKeyText(typedSitePassword));
}

// The count is of rows, not of distinct texts: one old text shared by two companies is encrypted
// once, updated by one statement and adds 2. Nothing here undoes earlier updates on failure, so -1
// can leave some values already carried over.
int carryOverStationValues(Connection& main, QString* error)
{
    if (!Secrets::hasDataKey())
        return 0;
    int carried = 0;
    for (const Target& t : kTargets) {
        const QString table = QLatin1String(t.table);
        const QString column = QLatin1String(t.column);
        const std::optional<bool> there = main.hasTable(table);
        if (!there) {
            if (error)
                *error = main.errorText();
            return -1;
        }
        if (!*there)
            continue;
        bool ok = false;
        QSqlQuery q =
            main.query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 LIKE ?").arg(column, table),
                       {QStringLiteral("enc:%")}, &ok);
        // The texts are gathered before the first UPDATE, so the query is not still being stepped
        // through while its own table changes.
        QStringList values;
        while (ok && q.next())
            values << q.value(0).toString();
        if (!ok) {
            if (error)
                *error = main.errorText();
            return -1;
        }
        for (const QString& old : values) {
            const auto plain = Secrets::reveal(old);
            if (!plain)
                continue; // another station's: carried over when that station logs in
            // Matching on the old text leaves alone a row that was given another value since the
            // query.
            if (!main.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column),
                           {Secrets::encrypt(*plain), old})) {
                if (error)
                    *error = main.errorText();
                return -1;
            }
            carried += main.rowsAffected();
        }
    }
    return carried;
}

} // namespace sitekey
