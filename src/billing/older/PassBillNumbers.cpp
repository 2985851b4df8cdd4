/*
 * Decides in memory which bill number each pass of a period should carry, then writes back only
 * the differences. Both entry points run reStamp, which takes its turn on Sale, reads the passes
 * whose number is open to change, and loads the candidate bills into Covers. Covers answers one
 * pass at a time, and the changed ids are grouped by new number for write to send in lists. The
 * reads come before the first update, and the commit comes last, after every list has gone
 * through.
 */
#include "PassBillNumbers.h"

#include "core/routines/Dates.h"
#include "core/routines/NextNumber.h"
#include "platform/Connection.h"

#include <QHash>
#include <QSqlQuery>
#include <map>
#include <vector>

namespace olderbills {

namespace {

// billNo stays as stored, untrimmed, while the numbers from Covers are trimmed, so a pass whose
// number differs only by outer blanks counts as changed.
struct PassRow {
    int id = 0, pcode = 0, cashCode = 0;
    QDate date;
    QString billNo, place, rpno;
};

struct CoverBill {
    QString invno;
    QDate from, to;
    QString place;
    int cashCode = 0;
};

// Passes written per statement.
constexpr int kChunk = 400;

// A pass number that names no bill: no older bill of "SALE" and no memo
// carries it.
const char* const kNamesNoBill =
    "COALESCE(r.BILLNO, '') <> '' "
    "AND NOT EXISTS (SELECT 1 FROM Sale s WHERE s.dbc = 'SALE' AND s.Invno = r.BILLNO) "
    "AND NOT EXISTS (SELECT 1 FROM Wsal w WHERE w.dbc = 'WSAL' AND w.invno = r.BILLNO)";

// Account 12, 1 April 2024 and " 77 " give "12|2460402|77". The free text stands last, after two
// plain numbers, so a bar inside it cannot make two different passes share a key.
QString singleKey(int pcode, const QDate& date, const QString& rpno)
{
    return QStringLiteral("%1|%2|%3").arg(pcode).arg(date.toJulianDay()).arg(rpno.trimmed());
}

// The bills that may cover a pass of the period: those written for one pass
// of it, and the period bills whose period meets it, by account.
class Covers {
public:
    bool read(Connection& cn, const QDate& from, const QDate& to)
    {
        // The period bills are tested for overlap, hence the end of the period is bound before its
        // start. For 1 to 30 April, a bill of 25 March to 5 April is read, since it starts by the
        // 30th and ends on or after the 1st.
        return cn.forEachRow(
            QStringLiteral("SELECT Invno, Pcode, Date, Chlno, FDate, tDate, Place, cashcode FROM Sale "
                           "WHERE dbc = 'SALE' AND COALESCE(Pcode, 0) <> 0 "
                           "AND ((COALESCE(Chlno, '') <> '' AND Date BETWEEN ? AND ?) "
                           "OR (COALESCE(Chlno, '') = '' AND FDate <= ? AND tDate >= ?))"),
            {DateToDb(from), DateToDb(to), DateToDb(to), DateToDb(from)}, [&](const QSqlQuery& q) {
                const QString invno = q.value(0).toString().trimmed();
                const int pcode = q.value(1).toInt();
                const QString chlno = q.value(3).toString().trimmed();
                if (!chlno.isEmpty()) {
                    later(m_single[singleKey(pcode, DateFromDb(q.value(2)), chlno)], invno);
                    return true;
                }
                const QDate f = DateFromDb(q.value(4));
                const QDate t = DateFromDb(q.value(5));
                // A period bill lacking either date is dropped here, so the date test in of() can
                // rely on both ends.
                if (f.isValid() && t.isValid())
                    m_period[pcode].push_back({invno, f, t, q.value(6).toString().trimmed(), q.value(7).toInt()});
                return true;
            });
    }

    // The number of the bill covering the pass; "" when none does.
    QString of(const PassRow& p) const
    {
        // A match here ends the search: place, cash customer and period play no part for a bill
        // written for one pass.
        const auto single = m_single.constFind(singleKey(p.pcode, p.date, p.rpno));
        if (single != m_single.constEnd())
            return *single;
        QString best;
        const auto bills = m_period.constFind(p.pcode);
        if (bills == m_period.constEnd())
            return best;
        for (const CoverBill& b : *bills) {
            // Both ends of the bill's period are included.
            if (p.date < b.from || p.date > b.to)
                continue;
            if (!b.place.isEmpty() && b.place.compare(p.place.trimmed(), Qt::CaseInsensitive) != 0)
                continue;
            if (b.cashCode != 0 && b.cashCode != p.cashCode)
                continue;
            // The choice doesn't depend on the order of the rows, so read() needs no ORDER BY.
            later(best, b.invno);
        }
        return best;
    }

private:
    // The later of two numbers wins.
    static void later(QString& kept, const QString& number)
    {
        if (kept.isEmpty() || QString::compare(number, kept) > 0)
            kept = number;
    }

    QHash<QString, QString> m_single;
    QHash<int, std::vector<CoverBill>> m_period;
};

// Writes the numbers, the passes of one number a list at a time.
bool write(Connection& cn, const std::map<QString, QVariantList>& byNumber, qint64 passes,
           const std::function<void(qint64, qint64)>& written)
{
    qint64 done = 0;
    // Reported before the first statement, so the caller learns the total even when there is
    // nothing to write.
    if (written)
        written(0, passes);
    // 900 passes taking one number go out as 400, 400 and 100, which bounds the placeholders in a
    // statement. The number is bound first, ahead of the ids, to match SET before IN.
    for (const auto& [number, ids] : byNumber)
        for (qsizetype at = 0; at < ids.size(); at += kChunk) {
            const QVariantList chunk = ids.mid(at, kChunk);
            if (!cn.exec(QStringLiteral("UPDATE royal SET BILLNO = ? WHERE Id IN (%1)")
                             .arg(QStringList(chunk.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                         QVariantList{number} + chunk))
                return false;
            done += chunk.size();
            if (written)
                written(done, passes);
        }
    return true;
}

// billedOnly: only passes whose number names no bill, and a pass no bill
// covers keeps its number; otherwise passes without a number too, and a
// number no bill carries and none covers is cleared.
ReProcessResult reStamp(Connection& cn, const QDate& from, const QDate& to, bool billedOnly,
                        const std::function<void(qint64, qint64)>& written = {})
{
    ReProcessResult r;
    auto failed = [&] {
        r.error = cn.errorText();
        return r;
    };
    TransactionGuard tr(cn);
    if (!tr.ok() || !QueueForKeys(cn, QStringLiteral("Sale"), QStringLiteral("Id")))
        return failed();
    const QString which = billedOnly ? QString::fromLatin1(kNamesNoBill)
                                     : QStringLiteral("COALESCE(r.BILLNO, '') = '' OR (%1)").arg(QLatin1String(kNamesNoBill));
    std::vector<PassRow> passes;
    // The brackets around the inserted condition matter: without them its OR would let in passes
    // outside the dates or of another dbc.
    const bool read = cn.forEachRow(
        QStringLiteral("SELECT r.Id, r.Pcode, r.cashcode, r.Date, r.BILLNO, r.Place, r.rpno FROM royal r "
                       "WHERE r.dbc = 'ROYL' AND r.Date BETWEEN ? AND ? AND (%1)")
            .arg(which),
        {DateToDb(from), DateToDb(to)}, [&](const QSqlQuery& q) {
            passes.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), DateFromDb(q.value(3)),
                              q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
            return true;
        });
    if (!read)
        return failed();
    std::map<QString, QVariantList> byNumber;
    if (!passes.empty()) {
        Covers covers;
        if (!covers.read(cn, from, to))
            return failed();
        for (const PassRow& p : passes) {
            const QString number = covers.of(p);
            // A pass with neither number nor cover compares equal, so it is not written. One
            // numbered 0050 that nothing covers is skipped when billedOnly is set; otherwise it is
            // grouped under the empty number and so cleared.
            if (number == p.billNo || (billedOnly && number.isEmpty()))
                continue;
            byNumber[number] << p.id;
            // Counted before anything is written, so the count means something only when ok is
            // true.
            ++r.passesChanged;
        }
    }
    if (!write(cn, byNumber, r.passesChanged, written) || !tr.commit())
        return failed();
    r.ok = true;
    return r;
}

} // namespace

// The last progress call comes before the commit, so a full count does not yet mean the numbers
// are saved.
ReProcessResult ReProcessPassBills(Connection& cn, const QDate& from, const QDate& to,
                                   const std::function<void(qint64, qint64)>& written)
{
    return reStamp(cn, from, to, false, written);
}

ReProcessResult ReStampBilledPasses(Connection& cn, const QDate& from, const QDate& to)
{
    return reStamp(cn, from, to, true);
}

} // namespace olderbills
