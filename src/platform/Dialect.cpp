#include "Dialect.h"

#include <QSet>

#include <limits>

QString Dialect::limit(int n) const { return QStringLiteral(" LIMIT %1").arg(n); }

QString Dialect::ciEquals(const QString& expr, const QString& ph) const
{
    return QStringLiteral("UPPER(%1) = UPPER(%2)").arg(expr, ph);
}

QString Dialect::ciLike(const QString& expr, const QString& ph) const
{
    return QStringLiteral("UPPER(%1) LIKE UPPER(%2)").arg(expr, ph);
}

QString Dialect::numCast(const QString& expr) const
{
    if (!isPg())
        return QStringLiteral("COALESCE(CAST(%1 AS INTEGER), 0)").arg(expr);
    // As SQLite reads a text as a whole number (numValue): blanks, a sign,
    // the zeros before the digits skipped, the digits up to the first other
    // character, the greatest or least whole number past them. A text of 18
    // bytes at most that begins with a digit (nearly every number:
    // "45", "000045", "45/2") is read without a pattern: its digits, 18 at
    // most, are a whole number. The others through one pattern (a digit
    // other than 0 after the blanks, a sign and zeros: else 0) and, where
    // it holds, through a numeric of the sign and the first 20 digits past
    // the zeros (20 digits pass the greatest whole number).
    // (The length is tested first: an index's expression written back from
    // the server's own text, as a backup's restore writes it, is then the
    // expression the statements write.)
    return QStringLiteral("(CASE WHEN octet_length(%1) <= 18 AND ascii(%1) BETWEEN 48 AND 57 THEN CAST(left(%1, "
                          "octet_length(%1) - octet_length(ltrim(%1, '0123456789'))) AS BIGINT) WHEN %1 ~ "
                          "'^%2*[-+]?0*[1-9]' THEN CAST(least(greatest(CAST(regexp_replace(%1, "
                          "'^%2*([-+]?)0*([1-9][0-9]{0,19}).*$', '\\1\\2') AS NUMERIC), -9223372036854775808), "
                          "9223372036854775807) AS BIGINT) ELSE 0 END)")
        .arg(QStringLiteral("CAST(%1 AS TEXT)").arg(expr), QLatin1String(kPgBlanks));
}

QString Dialect::numAboveZero(const QString& expr) const
{
    if (!isPg())
        return numCast(expr) + QStringLiteral(" > 0");
    // numCast is above 0 where a digit other than 0 follows the blanks, no
    // sign or a plus, and zeros. A text that begins with 1 to 9 is so
    // without the pattern; the pattern's own statistics still give the
    // planner the rows it takes.
    return QStringLiteral("(ascii(%1) BETWEEN 49 AND 57 OR %1 ~ '^%2*[+]?0*[1-9]')")
        .arg(QStringLiteral("CAST(%1 AS TEXT)").arg(expr), QLatin1String(kPgBlanks));
}

qint64 Dialect::numValue(QStringView text)
{
    // SQLite's reading of a text as a whole number: the blanks of C (space,
    // tab, line feed, vertical tab, form feed, carriage return), one sign,
    // then ASCII digits.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    const bool minus = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    // Counted down from 0, which holds the least whole number too.
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    qint64 v = 0;
    bool past = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int d = text[i].unicode() - u'0';
        if (past || v < (least + d) / 10) {
            past = true;
            continue;
        }
        v = v * 10 - d;
    }
    if (past)
        return minus ? least : std::numeric_limits<qint64>::max();
    if (minus)
        return v;
    return v == least ? std::numeric_limits<qint64>::max() : -v;
}

QString Dialect::numRead(const QString& expr) const
{
    if (!isPg())
        return numCast(expr);
    // A text of 1 to 18 digits alone is read by a plain cast. Its bytes tell
    // it: every one of them a digit, the text's own bytes (textsend: no
    // escape read into them) trimmed of the digits' bytes (a byte string is
    // trimmed byte by byte; a text trimmed of its digits is worked through
    // character by character, several times slower). The rest through
    // numCast.
    const QString text = QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
    return QStringLiteral("(CASE WHEN octet_length(%1) BETWEEN 1 AND 18 AND octet_length(ltrim(textsend(%1), "
                          "decode('30313233343536373839', 'hex'))) = 0 THEN CAST(%1 AS BIGINT) ELSE %2 END)")
        .arg(text, numCast(expr));
}

QString Dialect::numberKey(const QString& expr) const
{
    if (!isPg())
        return QStringLiteral("%1(%2)").arg(QLatin1String(kNumberOrderFunction), expr);
    // A separator, the count of the serial's digits without the zeros before
    // them, those digits: for a number of digits alone (most are) without a
    // pattern; else the series first and what follows last. In byte order ("C").
    const QString text = QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
    const QString significant = QStringLiteral("ltrim(%1, '0')").arg(text);
    const QString digits = QStringLiteral("substring(%1 from '^[^0-9]*0*([0-9]*)')").arg(text);
    return QStringLiteral("(CASE WHEN ltrim(%1, '0123456789') = '' THEN chr(1) || lpad(CAST(length(%2) AS TEXT), 3, '0') "
                          "|| %2 ELSE upper(substring(%1 from '^[^0-9]*') COLLATE \"C\") || chr(1) || "
                          "lpad(CAST(length(%3) AS TEXT), 3, '0') || %3 || "
                          "upper(substring(%1 from '^[^0-9]*[0-9]*(.*)$') COLLATE \"C\") END)")
        .arg(text, significant, digits);
}

QString Dialect::numberOrder(const QString& expr, bool descending) const
{
    const QString way = descending ? (isPg() ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" DESC"))
                                   : (isPg() ? QStringLiteral(" NULLS FIRST") : QString());
    const QString collated = isPg() ? QStringLiteral(" COLLATE \"C\"") : QString();
    return numberKey(expr) + collated + way + QStringLiteral(", ") + expr + collated + way;
}

QString Dialect::valueOrder(const QString& expr, bool descending) const
{
    return numCast(expr) + (descending ? QStringLiteral(" DESC, ") : QStringLiteral(", "))
           + numberOrder(expr, descending);
}

QString Dialect::textOrder(const QString& expr, bool descending) const
{
    const QString way = descending ? QStringLiteral(" DESC") : QString();
    return QStringLiteral("COALESCE(%1, '')").arg(expr) + (isPg() ? QStringLiteral(" COLLATE \"C\"") : QString()) + way
           + QStringLiteral(", %1 IS NOT NULL").arg(expr) + way;
}

QString Dialect::caselessOrder(const QString& expr) const
{
    return textOrder(QStringLiteral("UPPER(%1)").arg(expr)) + QStringLiteral(", ") + textOrder(expr);
}

QString Dialect::serialOrder(const QString& expr, bool descending) const
{
    return numCast(expr) + (descending ? QStringLiteral(" DESC") : QString());
}

QString Dialect::typeName(ColType t, int len) const
{
    switch (t) {
    case ColType::Int: return QStringLiteral("INTEGER");
    case ColType::BigInt: return QStringLiteral("BIGINT");
    case ColType::Text: return QStringLiteral("VARCHAR(%1)").arg(textLength(len));
    case ColType::Memo: return QStringLiteral("TEXT");
    case ColType::Double: return QStringLiteral("DOUBLE PRECISION");
    case ColType::Money: return QStringLiteral("NUMERIC(18,2)");
    case ColType::Qty: return QStringLiteral("NUMERIC(18,3)");
    case ColType::Rate: return QStringLiteral("NUMERIC(18,4)");
    case ColType::Date: return QStringLiteral("DATE");
    case ColType::DateTime: return isPg() ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
    case ColType::Flag: return QStringLiteral("SMALLINT");
    case ColType::Blob: return isPg() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

bool Dialect::isReserved(const QString& name)
{
    // Words that one of the two engines refuses as a bare column or table name.
    static const QSet<QString> words = {
        QStringLiteral("ADD"),    QStringLiteral("ALL"),     QStringLiteral("AND"),
        QStringLiteral("AS"),     QStringLiteral("CHECK"),   QStringLiteral("COLUMN"),
        QStringLiteral("CONSTRAINT"), QStringLiteral("CREATE"), QStringLiteral("DEFAULT"),
        QStringLiteral("DELETE"), QStringLiteral("DESC"),    QStringLiteral("DISTINCT"),
        QStringLiteral("DROP"),   QStringLiteral("EDIT"),    QStringLiteral("ELSE"),
        QStringLiteral("END"),    QStringLiteral("FROM"),    QStringLiteral("GROUP"),
        QStringLiteral("INDEX"),  QStringLiteral("IN"),      QStringLiteral("INSERT"),
        QStringLiteral("IS"),     QStringLiteral("KEY"),     QStringLiteral("LIMIT"),
        QStringLiteral("NOT"),    QStringLiteral("NULL"),    QStringLiteral("OFFSET"),
        QStringLiteral("ON"),     QStringLiteral("OR"),      QStringLiteral("ORDER"),
        QStringLiteral("PRIMARY"), QStringLiteral("REFERENCES"), QStringLiteral("SELECT"),
        QStringLiteral("TABLE"),  QStringLiteral("THEN"),    QStringLiteral("TO"),
        QStringLiteral("UNIQUE"), QStringLiteral("UPDATE"),  QStringLiteral("USER"),
        QStringLiteral("USING"),  QStringLiteral("VALUES"),  QStringLiteral("WHEN"),
        QStringLiteral("WHERE"),  QStringLiteral("CASE"),    QStringLiteral("CAST"),
        QStringLiteral("FOR"),    QStringLiteral("SOME"),    QStringLiteral("ANY"),
        QStringLiteral("ONLY"),   QStringLiteral("BOTH"),    QStringLiteral("TRAILING"),
        QStringLiteral("LEADING"), QStringLiteral("WINDOW"), QStringLiteral("WITH"),
        QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),
    };
    return words.contains(name.toUpper());
}

QString Dialect::ident(const QString& name) const
{
    if (!isReserved(name))
        return name;
    // PostgreSQL folds bare names to lower case; a quoted name must match that.
    return QLatin1Char('"') + (isPg() ? name.toLower() : name) + QLatin1Char('"');
}

QString Dialect::today() const { return QStringLiteral("CURRENT_DATE"); }

QString Dialect::forUpdate() const { return isPg() ? QStringLiteral(" FOR UPDATE") : QString(); }
