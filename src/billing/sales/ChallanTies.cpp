/*
 * Keeps the year's delivery challans marked with the number of the bill whose lines name them.
 * TieChallans first reads the challans that carry the bill's old or new number and picks a challan
 * for the lines that name one, writing nothing yet. Only then does it put the carried marks back
 * to "-" and mark the chosen challans. It neither opens nor ends a transaction: a refusal or a
 * failure can come after marks have changed, so the caller must roll back on a result that is not
 * done.
 */
#include "ChallanTies.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <algorithm>
#include <set>

namespace sales {

namespace {

// One RoyaltyPass row as the matching sees it. readTied fills the fields by position, so a field
// added here needs its place there and in kTiedColumns too.
struct TiedChallan {
    int id = 0;
    QString pass;
    QDate date;
    QString mark; // InvoiceNo: "-" or the number of the bill it is on
    int party = 0;
};

// Blanks around the number and letter case do not count: " a12 " and "A12" are the same pass.
bool samePass(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// "D.C. No 12 of 02-04-2024", as the line shows it.
QString lineTitle(const SaleLineRow& l)
{
    const QString date = l.rpDate.trimmed();
    return QStringLiteral("D.C. No ") + l.rpno.trimmed() + (date.isEmpty() ? QString() : QStringLiteral(" of ") + date);
}

bool readTied(QSqlQuery& q, std::vector<TiedChallan>* out)
{
    while (q.next())
        out->push_back({q.value(0).toInt(), q.value(1).toString(), DateFromDb(q.value(2)), q.value(3).toString().trimmed(),
                        q.value(4).toInt()});
    return true;
}

// The column order is the one readTied reads by index. The text ends in AND, so each query adds
// its own condition, and the year must be the first value bound.
const char* const kTiedColumns = "SELECT Id, PassNo, Date, InvoiceNo, PartyMid FROM RoyaltyPass WHERE YearId = ? AND ";

} // namespace

BillChange TieChallans(Connection& cn, const SaleBillRow& bill, const QString& oldNumber)
{
    const QString number = bill.invoiceNo.trimmed();
    // A new bill has no old number; its own number then fills both places of the IN list.
    const QString old = oldNumber.trimmed().isEmpty() ? number : oldNumber.trimmed();
    bool ok = false;
    // The challans the bill carries now, under either number.
    std::vector<TiedChallan> carried;
    {
        QSqlQuery q = cn.query(QLatin1String(kTiedColumns) + QStringLiteral("InvoiceNo IN (?, ?) ORDER BY Date, Id"),
                               {bill.yearId, old, number}, &ok);
        if (!ok || !readTied(q, &carried))
            return BillChange::failed();
    }
    // The ids already given to a line. Both searches below skip them, so one challan is not given
    // to a second line.
    std::set<int> taken;
    std::vector<int> toMark;
    for (const SaleLineRow& line : bill.lines) {
        if (line.rpno.trimmed().isEmpty())
            continue;
        // When this date is not valid the pass number alone decides, and the order by date and id
        // makes the earliest free challan the choice.
        const QDate date = ParseDate(line.rpDate.trimmed());
        // A challan of another party (the bill's party changed) stays on
        // no line of it.
        const auto fits = [&](const TiedChallan& c) {
            return c.party == bill.pmid && samePass(c.pass, line.rpno) && (!date.isValid() || c.date == date);
        };
        const TiedChallan* chosen = nullptr;
        bool onTwoLines = false;
        // Carried challans are tried before unbilled ones, so a bill saved again keeps its own.
        // With two carried challans of pass 12 and two undated lines for 12, the first line takes
        // the earlier challan; the second finds that one in taken and gets the later.
        for (const TiedChallan& c : carried) {
            if (!fits(c))
                continue;
            if (!taken.count(c.id)) {
                chosen = &c;
                break;
            }
            onTwoLines = true;
        }
        // Declared outside the block because chosen may point into it, and the refusal further
        // down reads it again.
        std::vector<TiedChallan> party;
        if (!chosen) {
            // The party's challans of that pass (and date).
            QString where = QStringLiteral("PartyMid = ? AND ") + cn.dialect().ciEquals(QStringLiteral("PassNo"));
            QVariantList values{bill.yearId, bill.pmid, line.rpno.trimmed()};
            if (date.isValid()) {
                where += QStringLiteral(" AND Date = ?");
                values << DateToDb(date);
            }
            QSqlQuery q = cn.query(QLatin1String(kTiedColumns) + where + QStringLiteral(" ORDER BY Date, Id"), values, &ok);
            if (!ok || !readTied(q, &party))
                return BillChange::failed();
            for (const TiedChallan& c : party) {
                // Only "-" counts as free here; a challan with an empty mark is passed over as
                // well.
                if (c.mark == QLatin1String("-") && !taken.count(c.id)) {
                    chosen = &c;
                    break;
                }
            }
        }
        if (chosen) {
            taken.insert(chosen->id);
            toMark.push_back(chosen->id);
            continue;
        }
        if (onTwoLines)
            return BillChange::refusal(lineTitle(line) + QStringLiteral(" is on two lines of this bill. A challan is "
                                                                        "billed once: delete one of the lines."),
                                       QStringLiteral("Challan Billed"));
        // The line found nothing to take. A challan of the same pass that carries a bill's number
        // tells the user why, so that number goes into the refusal.
        for (const TiedChallan& c : party) {
            if (!c.mark.isEmpty() && c.mark != QLatin1String("-") && !taken.count(c.id))
                return BillChange::refusal(lineTitle(line) + QStringLiteral(" is already billed in Bill No ") + c.mark +
                                               QStringLiteral(". A challan is billed once: delete the line or that "
                                                              "bill's line first."),
                                           QStringLiteral("Challan Billed"));
        }
    }

    // Every challan the bill carried goes back to unbilled, then the lines'
    // challans take the bill's number.
    if (!cn.exec(QStringLiteral("UPDATE RoyaltyPass SET InvoiceNo = '-' WHERE YearId = ? AND InvoiceNo IN (?, ?)"),
                 {bill.yearId, old, number}))
        return BillChange::failed();
    // The carried marks are "-" again by now, so the condition holds for them as well as for
    // challans that were unbilled before. Marking first and releasing afterwards would wipe the
    // marks just set.
    QSqlQuery mark = cn.prepare(QStringLiteral("UPDATE RoyaltyPass SET InvoiceNo = ? WHERE Id = ? AND InvoiceNo = '-'"), &ok);
    if (!ok)
        return BillChange::failed();
    for (int id : toMark) {
        if (!cn.run(mark, {number, id}))
            return BillChange::failed();
        // No row changed means the challan stopped being "-" after it was read. Without this count
        // the bill would be saved with a line whose challan belongs elsewhere.
        if (mark.numRowsAffected() != 1)
            return BillChange::refusal(QStringLiteral("A challan of this bill was billed at another station meanwhile. "
                                                      "Nothing was saved; show the bill again."),
                                       QStringLiteral("Challan Billed"));
    }
    BillChange done = BillChange::ok();
    // The list still holds what was read before the updates. None of these challans was marked
    // again, since both searches ask for the bill's present party.
    const auto otherParty =
        std::count_if(carried.begin(), carried.end(), [&](const TiedChallan& c) { return c.party != bill.pmid; });
    if (otherParty > 0)
        done.notice = OtherPartyChallansFreedMessage(int(otherParty));
    return done;
}

// TieChallans asks for this only with a count above 0, so there is no wording for none.
QString OtherPartyChallansFreedMessage(int challans)
{
    return challans == 1 ? QStringLiteral("1 challan this bill carried is of another party: it no longer carries the "
                                          "bill's number and is free to be billed again.")
                         : QStringLiteral("%1 challans this bill carried are of another party: they no longer carry "
                                          "the bill's number and are free to be billed again.")
                               .arg(challans);
}

} // namespace sales
