/*
 * Works out the texts, queries and file paths that the list and lookup windows need, and shows two
 * messages they share. A lookup is narrowed in steps: firstColumnOf cuts the column out of the
 * query's text, containsPattern escapes what was typed, and containmentQuery joins both with the
 * caller's filter. Nothing but the compiled expressions is kept between calls, so the functions
 * depend on no order.
 */
#include "ListRules.h"

#include "platform/Dialect.h"
#include "platform/Ui.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace lists {

// Matches any part of the heading: "UserPwd" and "PASSWORD" count, and so does "Passenger".
bool isSecretColumn(const QString& heading)
{
    // "passward" contains "pass"; it is named for the columns that spell it so.
    const QString h = heading.toLower();
    return h.contains(QLatin1String("pw")) || h.contains(QLatin1String("pass"))
        || h.contains(QLatin1String("passward"));
}

// The numbers are positions in the headings handed in, so they fit a grid's columns only if there
// is one heading per column, in order.
QSet<int> secretColumns(const QStringList& headings)
{
    QSet<int> out;
    for (int c = 0; c < headings.size(); ++c)
        if (isSecretColumn(headings[c]))
            out.insert(c);
    return out;
}

// In "Select Name,Code From Emp" the text starts at 7 and the comma stands at 11, which gives
// "Name". The first column must hold no comma of its own, since the cut is made at the first one.
QString firstColumnOf(const QString& query)
{
    static const QRegularExpression select(QStringLiteral("^\\s*select\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(QStringLiteral("\\s+from\\s"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = select.match(query);
    const qsizetype start = m.hasMatch() ? m.capturedEnd() : 0;
    qsizetype end = query.indexOf(QLatin1Char(','), start);
    const QRegularExpressionMatch f = from.match(query, start);
    // The earlier end wins: a query of one column may have its first comma far behind, in an ORDER
    // BY.
    if (f.hasMatch() && (end < 0 || f.capturedStart() < end))
        end = f.capturedStart();
    if (end < 0)
        end = query.size();
    return query.mid(start, end - start).trimmed();
}

QString containsPattern(const QString& text)
{
    QString t = text;
    // The backslash goes first; done later, it would double the ones put before % and _. "50%_a"
    // becomes "%50\%\_a%".
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

// The condition and the ORDER BY are appended straight to the query's text, so the query must end
// after its table. The values are joined in the same order as the texts they belong to.
SqlCond containmentQuery(const SqlCond& query, const QString& text, const SqlCond& filter, const Dialect& d)
{
    const QString first = firstColumnOf(query.sql);
    SqlCond cond;
    if (!text.isEmpty())
        cond = SqlCond(d.ciLike(first) + QStringLiteral(" ESCAPE '\\'"), {containsPattern(text)});
    cond = cond && filter;
    // In the order of the names with case ignored, the same on both engines
    // (a plain ORDER BY puts every capital first on SQLite and in the C locale).
    return SqlCond(query.sql + cond.where() + QStringLiteral(" ORDER BY ") + d.caselessOrder(first),
                   query.values + cond.values);
}

QString cutAtBracket(const QString& keyString)
{
    static const QRegularExpression bracket(QStringLiteral("[()*]"));
    const qsizetype i = keyString.indexOf(bracket);
    return i < 0 ? keyString : keyString.left(i);
}

void showQueryError(const QString& code, const QString& text)
{
    Ui::MsgBox(QStringLiteral("Error Running Query and Error is ") + code + QLatin1Char('\n') + text,
               Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error Running Query"));
}

void showNotFound()
{
    Ui::MsgBox(QStringLiteral("Search Value Not Found"), Ui::Icon::Critical, Ui::Buttons::Ok, Ui::programTitle());
}

QString exportFolder()
{
    for (const auto where : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(where);
        // An empty path would make QDir mean the current folder, which exists, so it is ruled out
        // first.
        if (!folder.isEmpty() && QDir(folder).exists())
            return folder;
    }
    return QDir::homePath();
}

// "~/out/list" becomes the home folder plus "/out/list.xlsx". A name that is already absolute
// ignores the folder.
QString exportFilePath(const QString& typed, const QString& folder)
{
    QString name = QDir::fromNativeSeparators(typed.trimmed());
    if (name.isEmpty())
        return {};
    if (name.startsWith(QLatin1String("~/")))
        name = QDir::homePath() + name.mid(1);
    if (!name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        name += QLatin1String(".xlsx");
    return QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}

} // namespace lists
