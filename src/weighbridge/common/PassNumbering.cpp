#include "PassNumbering.h"

#include "core/entry/ClsEntry.h"
#include "core/routines/NextNumber.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <optional>
#include <vector>

namespace passes {

namespace {

// The serial's text when it is digits only (blanks around it allowed), at
// most 18 of them.
std::optional<QString> digitsOf(const QVariant& v)
{
    const QString t = v.isNull() ? QString() : v.toString().trimmed();
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t;
}

} // namespace

QString PassNumbering::nextSerial(const QString& yearCode, bool* ok) const
{
    return serialAfterGreatest(yearCode, false, ok);
}

QString PassNumbering::nextSerialQueued(const QString& yearCode, bool* ok) const
{
    if (!m_cn.dialect().isPg() && !QueueForKeys(m_cn, QStringLiteral("RoyaltyPass"), QStringLiteral("Id"))) {
        if (ok)
            *ok = false;
        return {};
    }
    return serialAfterGreatest(yearCode, m_cn.dialect().isPg(), ok);
}

QString PassNumbering::serialAfterGreatest(const QString& yearCode, bool queued, bool* ok) const
{
    // The greatest serials in numeric order through the index of (code,
    // year, numeric serial), a few at a time: the greatest digit-only one,
    // and the rows of the same number its other stored forms, of which the
    // widest gives the width. Within a page the rows are taken in any order.
    const SqlCond year = yearFilter(m_dbc, yearCode);
    const QString number = m_cn.dialect().numCast(QStringLiteral("srno"));
    for (int page = 8;; page *= 8) {
        const QString greatest =
            QStringLiteral("SELECT srno, %1 AS n FROM RoyaltyPass%2 ORDER BY %1 DESC").arg(number, year.where()) +
            m_cn.dialect().limit(page);
        // The queue's lock joined to the page: taken even when the year
        // has no row yet.
        const QString sql =
            queued ? QStringLiteral("SELECT r.srno, r.n FROM (SELECT pg_advisory_xact_lock(hashtext(?)) AS held) q "
                                    "LEFT JOIN (%1) r ON TRUE")
                         .arg(greatest)
                   : greatest;
        const QVariantList values = queued ? QVariantList{KeysQueueName(QStringLiteral("RoyaltyPass"))} + year.values
                                           : year.values;
        std::optional<qint64> top;
        QString widest;
        bool below = false;
        int rows = 0;
        std::vector<std::pair<qint64, QString>> serials;
        const bool good = m_cn.forEachRow(sql, values, [&](const QSqlQuery& q) {
            ++rows;
            if (const std::optional<QString> digits = digitsOf(q.value(0)))
                serials.emplace_back(digits->toLongLong(), *digits);
            return true;
        });
        if (ok)
            *ok = good;
        if (!good)
            return {};
        for (const auto& [n, digits] : serials)
            if (!top || n > *top)
                top = n;
        for (const auto& [n, digits] : serials) {
            if (n != *top)
                below = true;
            else if (digits.size() > widest.size())
                widest = digits;
        }
        if (below || rows < page) {
            const qint64 next = (top ? *top : 0) + 1;
            const int width = qMax(top ? int(widest.size()) : 6, int(QString::number(next).size()));
            return QString::number(next).rightJustified(width, QLatin1Char('0'));
        }
    }
}

QString PassNumbering::nextPassNo(const SqlCond& of, bool* ok) const
{
    bool read = false;
    const QVariant last = m_cn.scalar(QStringLiteral("SELECT PassNo FROM RoyaltyPass WHERE ") + of.sql +
                                          QStringLiteral(" AND dbc = ? ORDER BY Id DESC") + m_cn.dialect().limit(1),
                                      of.values + QVariantList{m_dbc}, &read);
    if (ok)
        *ok = read;
    if (!read || !last.isValid())
        return {};
    return passAfter(last.toString());
}

QString PassNumbering::nextSspNo(const QString& sspRange, bool* good) const
{
    const Dialect& d = m_cn.dialect();
    // The newest date of the range, then that date's numbers in numeric
    // order, both through the index of (range, document code, date, number);
    // among equal numbers the longer text, so that 999 and 1000 of one day
    // give 1001 and 0999 gives 1000. The rows are read a few at a time.
    const QString range = d.ciEquals(QStringLiteral("SSPRANGE")) + QStringLiteral(" AND dbc = ?");
    const QString number = d.numCast(QStringLiteral("SSPNo"));
    for (int page = 8;; page *= 8) {
        const QString sql =
            QStringLiteral("SELECT SSPNo, %3 FROM RoyaltyPass WHERE %1 AND Date = (SELECT Date FROM RoyaltyPass "
                           "WHERE %1 AND Date IS NOT NULL ORDER BY Date DESC%2) ORDER BY %3 DESC%4")
                .arg(range, d.limit(1), number, d.limit(page));
        std::optional<qint64> top;
        QString best;
        bool below = false;
        int rows = 0;
        const bool ok = m_cn.forEachRow(sql, {sspRange, m_dbc, sspRange, m_dbc}, [&](const QSqlQuery& q) {
            ++rows;
            const qint64 n = q.value(1).toLongLong();
            if (!top)
                top = n;
            if (n != *top) {
                below = true;
                return false;
            }
            const QString text = q.value(0).toString();
            if (best.isNull() || text.size() > best.size())
                best = text;
            return true;
        });
        if (good)
            *good = ok;
        if (!ok || !top)
            return {};
        if (below || rows < page)
            return sspAfter(best);
    }
}

QString PassNumbering::passAfter(const QString& lastPassNo) { return QString::number(ValInt(lastPassNo) + 1); }

QString PassNumbering::sspAfter(const QString& lastSspNo)
{
    const QString old = lastSspNo.trimmed();
    if (old.isEmpty())
        return {};
    return QString::number(ValInt(old) + 1).rightJustified(old.size(), QLatin1Char('0'));
}

} // namespace passes
