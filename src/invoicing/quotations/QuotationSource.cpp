/*
 * Reads quotations out of a header table and a line table whose names the caller supplies, from
 * bare number lists up to one whole quotation with its lines. Each reading function first puts the
 * names through valid() and gives an empty result when they fail, because a table name cannot be
 * bound and goes into the SQL as text. The document code and the number are bound, so they need no
 * such check.
 */
#include "QuotationSource.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace invoices {

// A name passes with a letter or underscore followed by at most 63 letters, digits or underscores.
// An empty name fails, and so does one with a space, a quote or a dot, such as "db.bills".
bool QuotationTables::valid() const
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return plain.match(header).hasMatch() && plain.match(lines).hasMatch();
}

QStringList quotationNumbers(Connection& cn, const QuotationTables& t)
{
    QStringList out;
    if (!t.valid())
        return out;
    QSqlQuery q = cn.query(QStringLiteral("SELECT invno FROM %1 WHERE dbc = ? ORDER BY ").arg(t.header)
                               + cn.dialect().numberOrder(QStringLiteral("invno")),
                           {t.dbc});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

std::vector<QuotationListRow> quotationList(Connection& cn, const QuotationTables& t)
{
    std::vector<QuotationListRow> out;
    if (!t.valid())
        return out;
    // The inner join drops a quotation whose pcode is not in pmast, so this list can be shorter
    // than quotationNumbers() for the same tables; never match the two by position.
    QSqlQuery q = cn.query(QStringLiteral("SELECT c.invno, c.date, a.pname FROM %1 c JOIN pmast a ON a.pcode = c.pcode "
                                          "WHERE c.dbc = ? ORDER BY ")
                                   .arg(t.header)
                               + cn.dialect().numberOrder(QStringLiteral("c.invno")),
                           {t.dbc});
    while (q.next())
        out.push_back({q.value(0).toString(), DateFromDb(q.value(1)), q.value(2).toString()});
    return out;
}

std::optional<QuotationListRow> quotationHead(Connection& cn, const QuotationTables& t, const QString& number)
{
    if (!t.valid())
        return std::nullopt;
    // The left join keeps a quotation whose party is missing; its pname is then null and becomes
    // an empty string.
    QSqlQuery q = cn.query(QStringLiteral("SELECT c.invno, c.date, a.pname FROM %1 c LEFT JOIN pmast a ON a.pcode = "
                                          "c.pcode WHERE c.dbc = ? AND c.invno = ?")
                                   .arg(t.header) +
                               cn.dialect().limit(1),
                           {t.dbc, number});
    if (!q.next())
        return std::nullopt;
    return QuotationListRow{q.value(0).toString(), DateFromDb(q.value(1)), q.value(2).toString()};
}

std::optional<QuotationRecord> readQuotation(Connection& cn, const QuotationTables& t, const QString& number,
                                             QString* error)
{
    if (!t.valid())
        return std::nullopt;
    // Both reads fail through here, so a quotation whose lines cannot be read is dropped whole
    // instead of being returned with its header alone.
    const auto failed = [&]() -> std::optional<QuotationRecord> {
        if (error)
            *error = cn.errorText();
        return std::nullopt;
    };
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT invno, date, Name, Place, Kindly, DearSr, terms1, terms2 FROM %1 "
                                          "WHERE dbc = ? AND invno = ? ORDER BY invno")
                                   .arg(t.header) +
                               cn.dialect().limit(1),
                           {t.dbc, number}, &ok);
    if (!ok)
        return failed();
    // A number that is not there is no error: *error stays as the caller passed it, which is how
    // the caller tells the two cases apart.
    if (!q.next())
        return std::nullopt;
    QuotationRecord r;
    r.number = q.value(0).toString();
    r.date = DateFromDb(q.value(1));
    r.name = q.value(2).toString();
    r.place = q.value(3).toString();
    r.kindly = q.value(4).toString();
    r.dearSir = q.value(5).toString();
    r.terms1 = q.value(6).toString();
    r.terms2 = q.value(7).toString();
    // Rows are sorted by srno, while the number handed on comes from Srno1. A line whose item is
    // not in imast stays, with an empty name.
    QSqlQuery l = cn.query(QStringLiteral("SELECT l.Srno1, i.iname, l.CRate1, l.Rate1, l.GSTOnM_P, l.CmRate FROM %1 l "
                                          "LEFT JOIN imast i ON i.icode = l.Icode WHERE l.dbc = ? AND l.invno = ? "
                                          "ORDER BY l.srno")
                               .arg(t.lines),
                           {t.dbc, r.number}, &ok);
    if (!ok)
        return failed();
    // The values are placed by position, so the SELECT list and this order must change together.
    while (l.next())
        r.lines.push_back({l.value(0).toString(), l.value(1).toString(), Decimal::fromVariant(l.value(2)),
                           Decimal::fromVariant(l.value(3)), Decimal::fromVariant(l.value(4)),
                           Decimal::fromVariant(l.value(5))});
    return r;
}

} // namespace invoices
