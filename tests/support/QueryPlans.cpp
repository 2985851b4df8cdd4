/*
 * Asks the engine for its plan of a statement and searches the plan's wording for costly steps.
 * queryPlan fetches the lines, in one way for SQLite and another for PostgreSQL, and the two
 * judging functions match them against the phrases each engine uses. A fault found is returned
 * with the whole plan beneath it, for the test's message, and a plan without lines counts as a
 * failure rather than as a good plan.
 */
#include "QueryPlans.h"

#include "platform/Connection.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>

namespace qotest {
namespace {

// Gives each prepared statement a number of its own, as PREPARE refuses a name the session already
// holds.
QAtomicInt g_plan;

// '?' place holders as $1, $2 ... outside quoted texts.
QString numberedMarks(const QString& sql)
{
    // PREPARE knows only numbered parameters: "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b
    // = '?' AND c = $2". A doubled quote inside a text flips the flag twice and so changes
    // nothing.
    QString out;
    bool quoted = false;
    int n = 0;
    for (QChar c : sql) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c == QLatin1Char('?') && !quoted)
            out += QLatin1Char('$') + QString::number(++n);
        else
            out += c;
    }
    return out;
}

// The names the table goes by in the statement: its own and its aliases.
QStringList namesOf(const QString& table, const QString& sql)
{
    QStringList names{table};
    static const QStringList keywords = {"WHERE", "LEFT", "JOIN", "INNER", "ON", "ORDER", "GROUP", "LIMIT", "SET",
                                         "UNION", "AS"};
    // The word after the table's name is taken as an alias: "Bills b" gives b, while "Bills WHERE"
    // gives a keyword, which is dropped. SQLite's plan names a table by its alias, so the aliases
    // must be searched for too.
    const QRegularExpression alias(QStringLiteral("\\b%1\\s+(\\w+)").arg(table), QRegularExpression::CaseInsensitiveOption);
    for (auto it = alias.globalMatch(sql); it.hasNext();) {
        const QString a = it.next().captured(1);
        if (!keywords.contains(a.toUpper()))
            names << a;
    }
    return names;
}

// Judged by the statement's text, not its plan. The equality needs a parenthesis after it: "Date =
// (?)" allows a sort, "Date = ?" does not.
bool sortAllowed(const QString& sql)
{
    // One day's rows (an equality on Date), or a list of names.
    return sql.contains(QRegularExpression(QStringLiteral("\\bDate\\s*=\\s*\\("), QRegularExpression::CaseInsensitiveOption)) ||
           sql.trimmed().startsWith(QLatin1String("WITH RECURSIVE"), Qt::CaseInsensitive);
}

} // namespace

QStringList queryPlan(Connection& cn, const QString& sql, const QVariantList& values, QString* error)
{
    QStringList lines;
    auto failed = [&](const QString& why) {
        if (error)
            *error = why + QStringLiteral(": ") + cn.errorText();
        return QStringList();
    };
    if (!cn.dialect().isPg()) {
        QSqlQuery q = cn.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
        if (!cn.errorText().isEmpty())
            return failed(QStringLiteral("no plan"));
        // Column 3 of SQLite's answer holds the readable step; those before it are numbers.
        while (q.next())
            lines << q.value(3).toString();
        return lines;
    }
    // PostgreSQL explains no prepared statement: the statement is prepared
    // by name and its execution with the values explained.
    const QString name = QStringLiteral("qo_plan_%1").arg(g_plan.fetchAndAddRelaxed(1));
    if (!cn.exec(QStringLiteral("SET enable_seqscan = off")) ||
        !cn.exec(QStringLiteral("PREPARE %1 AS %2").arg(name, numberedMarks(sql))))
        return failed(QStringLiteral("cannot prepare"));
    // EXECUTE takes its values as SQL text, so the driver writes each by its type: O'Neil becomes
    // 'O''Neil'.
    QStringList literals;
    for (const QVariant& v : values) {
        QSqlField f(QStringLiteral("v"), v.metaType());
        f.setValue(v);
        literals << cn.db().driver()->formatValue(f);
    }
    // Without values the parentheses go too, as EXECUTE accepts no empty list.
    const QString explain = QStringLiteral("EXPLAIN EXECUTE %1").arg(name) +
                            (literals.isEmpty() ? QString() : QLatin1Char('(') + literals.join(u", ") + QLatin1Char(')'));
    QSqlQuery q = cn.query(explain);
    const bool ok = cn.errorText().isEmpty();
    while (ok && q.next())
        lines << q.value(0).toString();
    q.finish();
    // The prepared statement and the setting would both last as long as the session, so they are
    // undone even when EXPLAIN failed.
    cn.exec(QStringLiteral("DEALLOCATE ") + name);
    cn.exec(QStringLiteral("SET enable_seqscan = on"));
    if (!ok)
        return failed(QStringLiteral("no plan"));
    return lines;
}

QString planProblem(Connection& cn, const QString& table, const QString& sql, const QVariantList& values)
{
    QString error;
    const QStringList plan = queryPlan(cn, sql, values, &error);
    if (plan.isEmpty())
        return error.isEmpty() ? QStringLiteral("empty plan") : error;
    const QString text = plan.join(QLatin1Char('\n'));
    auto problem = [&](const QString& what) { return what + QStringLiteral(":\n") + text; };
    if (!cn.dialect().isPg()) {
        for (const QString& name : namesOf(table, sql)) {
            // A SCAN that goes through an index counts as well, since it still visits every entry;
            // a SEARCH line does not match. The word boundary keeps "b" from matching "b2".
            const QRegularExpression scan(QStringLiteral("^SCAN %1\\b").arg(name), QRegularExpression::CaseInsensitiveOption);
            for (const QString& line : plan)
                if (scan.match(line.trimmed()).hasMatch())
                    return problem(QStringLiteral("reads all of ") + table);
        }
        if (text.contains(QLatin1String("TEMP B-TREE")) && !sortAllowed(sql))
            return problem(QStringLiteral("sorts rows"));
        return {};
    }
    // PostgreSQL folds unquoted names to lower case, and its plan shows them so.
    const QString t = table.toLower();
    for (int i = 0; i < plan.size(); ++i) {
        const QString line = plan.at(i);
        // The space or line end after the name keeps "bills" from matching "bills_old".
        if (!line.contains(QStringLiteral(" on ") + t + QLatin1Char(' ')) && !line.endsWith(QStringLiteral(" on ") + t))
            continue;
        if (line.contains(QLatin1String("Seq Scan")))
            return problem(QStringLiteral("reads all of ") + table);
        // The node's own lines, up to the next node.
        QString details;
        for (int k = i + 1; k < plan.size() && !plan.at(k).contains(QLatin1String("->")); ++k)
            details += plan.at(k);
        // An index scan narrows its reading only by an "Index Cond" line; with a "Filter" line
        // alone it reads every entry and discards rows afterwards.
        if (line.contains(QLatin1String("Index")) && !line.contains(QLatin1String("Bitmap")) &&
            !details.contains(QLatin1String("Index Cond")))
            return problem(QStringLiteral("walks a whole index of ") + table);
    }
    // The caret matches only the start of the whole text, the top node; deeper nodes follow an
    // arrow. "Sort Key" lines are indented without one and do not count.
    if (QRegularExpression(QStringLiteral("(^|-> +)Sort\\b")).match(text).hasMatch() && !sortAllowed(sql))
        return problem(QStringLiteral("sorts rows"));
    return {};
}

QString groupedOrSortedTwice(Connection& cn, const QString& sql, const QVariantList& values)
{
    QString error;
    const QStringList plan = queryPlan(cn, sql, values, &error);
    if (plan.isEmpty())
        return error.isEmpty() ? QStringLiteral("empty plan") : error;
    const QString text = plan.join(QLatin1Char('\n'));
    const bool pg = cn.dialect().isPg();
    // "Aggregate" also matches HashAggregate and GroupAggregate.
    if (text.contains(pg ? QLatin1String("Aggregate") : QLatin1String("GROUP BY")))
        return QStringLiteral("groups rows:\n") + text;
    // Here the pattern is tried on each line, and a sort node has one such line, so the lines that
    // match count the sorts. One is allowed.
    const QRegularExpression sort(pg ? QStringLiteral("(^|-> +)Sort ") : QStringLiteral("TEMP B-TREE"));
    if (plan.filter(sort).size() > 1)
        return QStringLiteral("sorts rows twice:\n") + text;
    return {};
}

} // namespace qotest
