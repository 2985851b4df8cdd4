/*
 * Reads the site password rows and finds the one that fits a typed text. Hashing, comparing and
 * key derivation all upper-case the text first, so "abc" and "ABC" match the same row and open the
 * same wrapped key; changing one of them alone would break that.
 */
#include "SitePassword.h"

#include "core/Upgrades.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"

#include <QSqlQuery>

QString SitePasswordHash(const QString& plain) { return Secrets::hashPassword(plain.toUpper()); }

bool SitePasswordMatches(const QString& stored, const QString& typed)
{
    return Secrets::verifyPassword(stored, typed.toUpper());
}

QString SitePasswordKeyText(const QString& typed) { return typed.toUpper(); }

std::vector<SitePasswordRow> ReadSitePasswords(Connection& c, bool* ok)
{
    std::vector<SitePasswordRow> rows;
    bool good = false;
    // An older table lacks KeyWrap, and naming it in the SELECT would fail, so the columns are
    // looked up first and keyWrap stays empty without it.
    const bool withWrap = c.columns(QStringLiteral("SoftwarePassward"), &good)
                              .contains(QLatin1String("KeyWrap"), Qt::CaseInsensitive);
    if (!good) {
        // The connection ended under it: its reason is the read's.
        if (ok)
            *ok = false;
        return rows;
    }
    QSqlQuery q = c.query(QStringLiteral("SELECT Passward, NormalPw, SupervisorPw, sSupervisorPw, ChangPw%1 "
                                         "FROM SoftwarePassward")
                              .arg(withWrap ? QStringLiteral(", KeyWrap") : QString()),
                          {}, &good);
    while (good && q.next())
        rows.push_back({q.value(0).toString(), q.value(1).toInt() != 0, q.value(2).toInt() != 0,
                        q.value(3).toInt() != 0, q.value(4).toInt() != 0,
                        withWrap ? q.value(5).toString() : QString()});
    if (ok)
        *ok = good;
    return rows;
}

std::optional<SitePasswordRow> FindSitePassword(Connection& c, const QString& typed, bool* ok)
{
    if (ok)
        *ok = true;
    if (typed.isEmpty())
        return std::nullopt;
    // The typed text is checked against the stored hashes row by row; the first match wins. After
    // a failed read the list is empty, so only ok tells that from a wrong password.
    for (const SitePasswordRow& r : ReadSitePasswords(c, ok))
        if (SitePasswordMatches(r.stored, typed))
            return r;
    return std::nullopt;
}

bool AddKeyWrapColumn(Connection& c)
{
    return AddColumnIfMissing(c, {"SoftwarePassward", "KeyWrap", ColType::Text, 300, QVariant()});
}
