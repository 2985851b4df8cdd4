#pragma once
// A piece of SQL with '?' place holders and the values to bind: a condition
// without the word WHERE ("dbc = ? AND YearId = ?", {"RCHL", "2425"}), or a
// whole statement or query. Only table and column names from the code's own
// constants are ever written into the text; every value is bound.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct SqlCond {
    QString sql;
    QVariantList values;

    SqlCond() = default;
    SqlCond(QString text, QVariantList binds = {}) // NOLINT: implicit on purpose
        : sql(std::move(text)), values(std::move(binds))
    {
    }
    SqlCond(const char* text) : sql(QString::fromUtf8(text)) {} // NOLINT

    bool isEmpty() const { return sql.trimmed().isEmpty(); }

    // "(a) AND (b)"; an empty side is left out.
    friend SqlCond operator&&(const SqlCond& a, const SqlCond& b)
    {
        if (a.isEmpty())
            return b;
        if (b.isEmpty())
            return a;
        return SqlCond(QStringLiteral("(%1) AND (%2)").arg(a.sql, b.sql), a.values + b.values);
    }

    // " WHERE cond" or "" for an empty condition.
    QString where() const { return isEmpty() ? QString() : QStringLiteral(" WHERE ") + sql; }
};

// "column IN (?, ...)" with the texts a whole number may be stored as in a
// text column: its digits zero-padded to every width up to 18 (5, 05, 005
// ...), and any further texts given; an index on the column serves it. A
// negative number gives the further texts alone.
inline SqlCond storedNumberIn(const QString& column, qint64 number, const QStringList& alsoTexts = {})
{
    QVariantList forms;
    if (number >= 0) {
        const QString digits = QString::number(number);
        for (qsizetype w = digits.size(); w <= 18; ++w)
            forms << digits.rightJustified(w, QLatin1Char('0'));
    }
    for (const QString& t : alsoTexts)
        if (!forms.contains(t))
            forms << t;
    if (forms.isEmpty())
        return SqlCond(QStringLiteral("1 = 0"));
    return SqlCond(column + QStringLiteral(" IN (") + QStringList(forms.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                       QLatin1Char(')'),
                   forms);
}
