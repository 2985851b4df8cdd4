/*
 * Brings an older database up to the present columns and indexes without stopping the program when
 * it can't. The Upgrade functions name what is wanted; SchemaUpgrade skips a column already there
 * and sends the rest through change(), which checks, announces and runs each one. What could not
 * be done is kept as a SchemaGap with its reason, and SchemaGapsMessage() turns a list of gaps
 * into one text for the user. One SchemaUpgrade is meant to serve a whole run, since it remembers
 * refused tables and a held-off state between calls.
 */
#include "Upgrades.h"

#include "platform/Connection.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// Case is ignored because PostgreSQL folds unquoted names to lower case, so AccountKey may come
// back as accountkey.
bool hasColumn(Connection& c, const ColumnUpgrade& u)
{
    return c.columns(QLatin1String(u.table)).contains(QLatin1String(u.column), Qt::CaseInsensitive);
}

// The column added, then given its start value, in one transaction.
QList<schema::Statement> columnStatements(const Connection& c, const ColumnUpgrade& u)
{
    const QString table = QLatin1String(u.table);
    const QString column = c.dialect().ident(QLatin1String(u.column));
    QList<schema::Statement> out{
        {QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, c.dialect().typeName(u.type, u.len))}};
    // An invalid QVariant() means no start value: existing rows keep NULL. An empty string or 0 is
    // a valid value and does write the rows.
    if (u.startValue.isValid())
        out.append({QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, column), {u.startValue}});
    return out;
}

QString columnWhat(const ColumnUpgrade& u)
{
    return QStringLiteral("the column %1 of %2").arg(QLatin1String(u.column), QLatin1String(u.table));
}

} // namespace

// For a single column outside an upgrade run: no gap is noted, and a held-off change and a failed
// one both come back as false.
bool AddColumnIfMissing(Connection& c, const ColumnUpgrade& u)
{
    return hasColumn(c, u) || schema::runChange(c, columnStatements(c, u), true) == schema::ChangeEnd::Made;
}

SchemaUpgrade::SchemaUpgrade(Telling telling) : m_telling(std::move(telling)) {}

// Refusals are remembered per table, so several columns of one table cost one question to the
// server. If the lookup fails or finds no such table, the answer is true and the change itself
// reports what is wrong.
bool SchemaUpgrade::mayChange(Connection& c, const QString& table, const QString& what)
{
    // The database is part of the key because main and year databases can each hold a table of the
    // same name, such as PartyMaster, with different owners.
    const QString key = c.params().database + QLatin1Char('/') + table.toLower();
    auto refused = m_refusedTables.constFind(key);
    if (refused == m_refusedTables.cend() && c.dialect().isPg()) {
        // Only the table's owner (or a member of the owning role) may change
        // it: looked up rather than tried, so nothing is asked of the server
        // that it must refuse.
        bool ok = false;
        QSqlQuery q = c.query(QStringLiteral("SELECT pg_has_role(t.relowner, 'USAGE'), pg_get_userbyid(t.relowner), "
                                             "current_user FROM pg_class t WHERE t.oid = to_regclass(?)"),
                              {table}, &ok);
        if (ok && q.next() && !q.value(0).toBool()) {
            SchemaGap gap;
            gap.why = SchemaGap::Why::NotOwner;
            gap.owner = q.value(1).toString();
            gap.login = q.value(2).toString();
            refused = m_refusedTables.insert(key, gap);
        }
    }
    if (refused == m_refusedTables.cend())
        return true;
    SchemaGap gap = refused.value();
    // The remembered refusal carries no `what`; each blocked change gets its own copy with its own
    // words.
    gap.what = what;
    m_gaps.append(gap);
    return false;
}

bool SchemaUpgrade::change(Connection& c, const QString& table, const QString& what,
                           const std::function<schema::ChangeEnd(QString* error)>& run,
                           const std::function<QString()>& why)
{
    // Once one change was held off by another station, later ones are noted without being tried.
    if (m_heldOff) {
        m_gaps.append({what, SchemaGap::Why::HeldOff});
        return false;
    }
    if (!mayChange(c, table, what))
        return false;
    // Announced only after the checks, so the user is told of changes really attempted.
    if (m_telling)
        m_telling(what);
    QString error;
    switch (run(&error)) {
    case schema::ChangeEnd::Made: return true;
    case schema::ChangeEnd::HeldOff:
        m_heldOff = true;
        m_gaps.append({what, SchemaGap::Why::HeldOff});
        return false;
    case schema::ChangeEnd::Failed: break;
    }
    SchemaGap gap{what, SchemaGap::Why::Refused};
    gap.error = error;
    // Asked only after a refusal, since finding the reason may mean searching the table's rows.
    if (why)
        gap.detail = why();
    m_gaps.append(gap);
    return false;
}

// True when the column is there, whether found or just added; false always leaves a gap behind.
bool SchemaUpgrade::column(Connection& c, const ColumnUpgrade& u)
{
    return hasColumn(c, u) || change(c, QLatin1String(u.table), columnWhat(u), [&](QString* error) {
               return schema::runChange(c, columnStatements(c, u), true, error);
           });
}

void SchemaUpgrade::indexes(Connection& c, schema::Db db)
{
    schema::Catalogue held;
    if (!schema::readCatalogue(c, &held))
        return; // the program works without its indexes, only slower
    // The result of each change is not looked at, so one refused index doesn't keep the others
    // from being tried.
    for (const schema::IndexChange& ix : schema::indexChanges(c.dialect(), db, held)) {
        const QString table = QLatin1String(ix.table->name);
        const QString what = ix.kind == schema::IndexChange::Kind::Drop
            ? QStringLiteral("the removal of the older index %1 of %2").arg(ix.index, table)
            : QStringLiteral("the index %1 of %2").arg(ix.index, table);
        // A unique index refused over rows that hold one key twice names them.
        const auto duplicates = [&c, &ix] {
            // Empty for a removal, which has no declared index, for an index that isn't unique,
            // and when the search gives no duplicates; the gap then shows without a detail.
            schema::Duplicates d;
            if (!ix.declared || !ix.declared->unique || !schema::findDuplicates(c, *ix.table, *ix.declared, &d))
                return QString();
            return schema::duplicatesText(d);
        };
        change(
            c, table, what, [&](QString* error) { return schema::runIndexChange(c, ix, error); }, duplicates);
    }
}

void UpgradeCompanyMast(SchemaUpgrade& up, Connection& main)
{
    static const ColumnUpgrade ups[] = {
        {"CompanyMast", "State", ColType::Text, 50, QVariant()},
        {"CompanyMast", "Loc", ColType::Text, 50, QVariant()},
        {"CompanyMast", "Pin", ColType::Text, 8, QVariant()},
    };
    for (const ColumnUpgrade& u : ups)
        up.column(main, u);
}

bool UpgradeUserAccounts(SchemaUpgrade& up, Connection& main)
{
    return up.column(main, {"tbUserAccount", "AccountKey", ColType::Text, 40, QVariant()});
}

// PinCode goes to the PartyMaster of the year database, Tcs_P to that of the main one; they are
// the same table only when the year is kept in the main database.
bool UpgradeBillAndPartyTables(SchemaUpgrade& up, Connection& year, Connection& main)
{
    bool all = up.column(year, {"PartyMaster", "PinCode", ColType::Text, 6, QStringLiteral("")});
    static const ColumnUpgrade onMain[] = {
        {"SALE", "EWayBillNo", ColType::Text, 30, QVariant()},
        {"SALE", "IRN", ColType::Text, 200, QStringLiteral("")},
        {"SALE", "AckNo", ColType::Text, 50, QVariant()},
        {"SALE", "SignedQRCode", ColType::Memo, 0, QStringLiteral("")},
        {"SALE", "AckDate", ColType::DateTime, 0, QVariant()},
        {"SALE", "Tcs_P", ColType::Double, 0, 0},
        {"SALE", "Tcs_A", ColType::Double, 0, 0},
        {"PartyMaster", "Tcs_P", ColType::Double, 0, 0},
    };
    // up.column() stands left of && on purpose: with `all` first, one failure would skip the
    // columns after it.
    for (const ColumnUpgrade& u : onMain)
        all = up.column(main, u) && all;
    return all;
}

void UpgradeIndexes(SchemaUpgrade& up, Connection& year, Connection& main)
{
    up.indexes(main, schema::Db::Main);
    // The main database holds the year tables too, whichever year is in.
    if (&year != &main)
        up.indexes(main, schema::Db::Year);
    up.indexes(year, schema::Db::Year);
}

namespace {

// At most this many of a group are named; the rest are counted.
constexpr int kNamedGaps = 8;

// Ten entries, for example, give eight lines and "and 2 more".
QString listed(const QStringList& whats)
{
    QString out;
    for (int i = 0; i < whats.size() && i < kNamedGaps; ++i)
        out += QStringLiteral("\r\n- ") + whats.at(i);
    if (whats.size() > kNamedGaps)
        out += QStringLiteral("\r\n- and %1 more").arg(whats.size() - kNamedGaps);
    return out;
}

} // namespace

QString SchemaGapsMessage(const QList<SchemaGap>& gaps)
{
    if (gaps.isEmpty())
        return {};
    // Grouped by their reason, in the order they were met.
    QList<std::pair<SchemaGap, QStringList>> groups;
    for (const SchemaGap& g : gaps) {
        // Only the reason, login, owner and error text decide the group, so tables of two owners
        // get a paragraph each.
        auto same = std::find_if(groups.begin(), groups.end(), [&](const auto& e) {
            return e.first.why == g.why && e.first.login == g.login && e.first.owner == g.owner
                   && e.first.error == g.error;
        });
        const QString item = g.detail.isEmpty() ? g.what : g.what + QStringLiteral(": ") + g.detail;
        if (same == groups.end())
            groups.append({g, {item}});
        else if (!same->second.contains(item)) // a second attempt of one login
            same->second.append(item);
    }
    QString text = QStringLiteral("This database was made by an older version of Quarry Office and lacks what this "
                                  "version adds to it.");
    // Collected from the not-owner groups for the closing advice, which is left out when there are
    // none.
    QStringList owners;
    QString login;
    for (const auto& [g, whats] : groups) {
        text += QStringLiteral("\r\n\r\n");
        switch (g.why) {
        case SchemaGap::Why::NotOwner:
            text += QStringLiteral("The server login \"%1\" may not add these: only the owner of their tables, "
                                   "\"%2\", may.")
                        .arg(g.login, g.owner);
            if (!owners.contains(g.owner))
                owners << g.owner;
            login = g.login;
            break;
        case SchemaGap::Why::HeldOff:
            text += QStringLiteral("Another station was at work on their tables, so these are added at a later "
                                   "login:");
            break;
        case SchemaGap::Why::Refused:
            text += QStringLiteral("The database refused to add these (%1):").arg(g.error);
            break;
        }
        text += listed(whats);
    }
    text += QStringLiteral("\r\n\r\nUntil they are added, Quarry Office goes on as the older version did: a "
                           "user's rights follow his code, searches may be slower, and a window that needs a missing "
                           "column says so when it is used.");
    // The separator carries the inner quotes and the ends are added around it, so owners a and b
    // read "a" or "b".
    if (!owners.isEmpty())
        text += QStringLiteral(" To add them, log in once with the server login %1 in Server.ini, or have the "
                               "server's administrator make \"%2\" the owner of the tables.")
                    .arg(QLatin1Char('"') + owners.join(QStringLiteral("\" or \"")) + QLatin1Char('"'), login);
    return text;
}
