/*
 * Saves a year's stored bills again with figures worked out from the percentages their tax types
 * hold now. ResaveYearBills lists the bills first, then opens a transaction for each, in which
 * ResaveBill reads, recalculates, checks and writes one bill. ResaveBill does not commit: the
 * change it returns tells the loop whether to commit, to note the bill as left or, with the
 * connection lost, to end. Bills already committed stay saved whatever happens later.
 * ResaveLeftReport turns the counts and the bills left into the text for the clerk.
 */
#include "BillResave.h"

#include "SaleBillCheck.h"
#include "billing/tax/SaleBill.h"
#include "billing/tax/TaxTypeLoader.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace sales {

namespace {

// A figure as the entry window shows it, and reads it back: rounded to the
// places its box shows, half away from zero.
Decimal shown(const QVariant& v, int places)
{
    // At two places 2.345 becomes 2.35 and -2.345 becomes -2.35.
    return Decimal::fromVariant(v).round(places, RoundMode::HalfAwayFromZero);
}

// A change that is neither done nor refused: ResaveYearBills takes it as a database error and asks
// the connection for the details.
ResavedBill failed(const QString& number, const QDate& date = QDate())
{
    return {BillChange::failed(), false, number, date};
}

// The bill's lines as stored, worked out again with the tax percentages.
bool readLines(Connection& cn, int id, const billtax::TaxPercents& tax, const Decimal& royaltyPerTon,
               std::vector<SaleLineRow>* lines)
{
    // One value for the whole bill, stored on each of its lines.
    const Decimal vat = billtax::HalfGstPercent(tax);
    // The stored rate without tax and amount are not read, since both are worked out again. Rows
    // are appended, so the caller must pass an empty vector.
    return cn.forEachRow(QStringLiteral("SELECT Imid, Qty, Unit, RateWithTax, RpDate, rpno FROM SaleIled "
                                        "WHERE SaleId = ? ORDER BY Id"),
                         {id}, [&](const QSqlQuery& q) {
                             // Quantity and rate are rounded to three places before the
                             // arithmetic, not after, so the results match what the entry window
                             // gets from its boxes.
                             const billtax::MaterialLine m = billtax::MaterialLineOf(
                                 shown(q.value(1), 3), shown(q.value(3), 3), tax, royaltyPerTon);
                             lines->push_back({q.value(0).toInt(), m.qty, q.value(2).toString(), m.rateWithTax,
                                               m.rateWithoutTax, billtax::LineAmount(m.qty, m.rateWithoutTax),
                                               q.value(4).toString(), q.value(5).toString(), vat});
                             return true;
                         });
}

} // namespace

ResavedBill ResaveBill(Connection& cn, int id, const ResaveRun& run)
{
    // Read once the other stations' bills are in: nothing changes it until
    // this save ends.
    if (!QueueForBills(cn))
        return failed(QString());
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT InvoiceNo, YearId, InvId, Date, Pmid, FromDate, ToDate, Tmid, "
                                          "RoyaltyRate, Tcs_P, IRN FROM Sale WHERE Id = ?"),
                           {id}, &ok);
    if (!ok)
        return failed(QString());
    // The key came from a list read earlier, so the bill may have been deleted since. That is a
    // refusal, not a database error, and the run goes on.
    if (!q.next())
        return {GoneBillRefusal(), false, QString(), QDate()};
    SaleBillRow bill;
    bill.id = id;
    bill.invoiceNo = q.value(0).toString().trimmed();
    bill.yearId = q.value(1).toString();
    bill.invId = q.value(2).toInt();
    bill.date = DateFromDb(q.value(3));
    bill.pmid = q.value(4).toInt();
    bill.fromDate = DateFromDb(q.value(5));
    bill.toDate = DateFromDb(q.value(6));
    bill.tmid = q.value(7).toInt();
    bill.royaltyRate = shown(q.value(8), 2);
    bill.tcsP = shown(q.value(9), 4);
    // An IRN of blanks alone does not count as registered.
    const bool registered = !q.value(10).toString().trimmed().isEmpty();
    // Ends the statement before the same connection is used for more queries; the row's values
    // must all be read by now.
    q.finish();
    const QString number = bill.invoiceNo;
    // Returned as done but skipped, so the loop counts it apart and commits nothing.
    if (registered)
        return {BillChange::ok(), true, number, bill.date};

    // The party, the tax type as the tax master now holds it and the lines
    // worked out again with it, then the entry window's checks.
    BillCheckInput given;
    given.partyName =
        cn.scalar(QStringLiteral("SELECT Name FROM PartyMaster WHERE Id = ?"), {bill.pmid}, &ok).toString();
    if (!ok)
        return failed(number, bill.date);
    const QString typeName =
        cn.scalar(QStringLiteral("SELECT Tname FROM GstType WHERE Type = ?"), {bill.tmid}, &ok).toString();
    if (!ok)
        return failed(number, bill.date);
    // A reference into the check's input: what is set here is what CheckSaleBill sees.
    billtax::TaxPercents& tax = given.tax;
    // Set beforehand for a stored type whose name is missing or blank. The lookup below is then
    // passed over and this refusal stands; otherwise percents() replaces it whole.
    tax.refusal = QStringLiteral("Select valid Tax Type");
    billtax::SaleTaxRows rows;
    if (!typeName.trimmed().isEmpty()) {
        if (!billtax::LoadSaleTaxRows(cn, typeName, &rows))
            return failed(number, bill.date);
        tax = rows.percents();
        if (rows.type.found)
            bill.tmid = rows.type.type;
    }
    // The lines must be there before the check, which refuses a bill without any.
    if (!readLines(cn, id, tax, run.royaltyPerTon, &bill.lines))
        return failed(number, bill.date);
    given.yearFrom = run.from;
    given.yearTo = run.to;
    const BillCheck check = CheckSaleBill(cn, bill, given);
    if (!check.change.done())
        return {check.change, false, number, bill.date};

    // The figures as the entry window shows them, its percentages in
    // boxes of two places.
    bill.sgstP = tax.sgstP.round(2, RoundMode::HalfAwayFromZero);
    bill.cgstP = tax.cgstP.round(2, RoundMode::HalfAwayFromZero);
    bill.igstP = tax.igstP.round(2, RoundMode::HalfAwayFromZero);
    billtax::SaleTotalsInput in{{}, bill.royaltyRate, bill.sgstP, bill.cgstP, bill.igstP, bill.tcsP};
    // The totals add up the amounts just worked out, not those stored with the bill.
    for (const SaleLineRow& l : bill.lines)
        in.lines.push_back({l.qty, l.amt});
    bill.totals = billtax::SaleTotalsOf(in);
    // The update can itself refuse or fail, and its answer goes to the loop unchanged.
    return {UpdateBill(cn, bill), false, number, bill.date};
}

ResaveOutcome ResaveYearBills(Connection& cn, const ResaveRun& run)
{
    ResaveOutcome out;
    std::vector<int> ids;
    std::vector<QString> numbers;
    // The whole list is read before the first save, which gives the count for the progress call
    // and keeps bills added later out of this run.
    if (!cn.forEachRow(QStringLiteral("SELECT Id, InvoiceNo FROM Sale WHERE YearId = ? ORDER BY Id"), {run.yearCode},
                       [&](const QSqlQuery& q) {
                           ids.push_back(q.value(0).toInt());
                           numbers.push_back(q.value(1).toString().trimmed());
                           return true;
                       })) {
        out.error = entry::errNumFor(cn);
        return out;
    }
    out.bills = int(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        if (run.before && !run.before(int(i), out.bills, numbers[i])) {
            out.stopped = true;
            return out;
        }
        ResavedBill r;
        entry::ErrNumDesc error;
        bool lost = false;
        {
            // The guard lives only in this block: leaving it without a commit rolls the bill back,
            // which is what happens to refused, failed and skipped ones.
            TransactionGuard tr(cn);
            r = tr.ok() ? ResaveBill(cn, ids[i], run) : failed(numbers[i]);
            // A commit that fails turns the bill into a failed one, so it is never counted as
            // saved.
            if (r.change.done() && !r.skipped && !tr.commit())
                r.change = BillChange::failed();
            // The error as the connection gives it, before the rollback.
            if (!r.change.done() && !r.change.refused()) {
                error = entry::errNumFor(cn);
                // Judged while the connection still holds this bill's error. Either a closed
                // connection or an error of the connection kind ends the run; other errors cost
                // only this bill.
                lost = !cn.isOpen()
                       || entry::classifyDbError(cn.engine(), cn.errorCode(), cn.errorText())
                              == entry::DbErrorKind::Connection;
            }
        }
        if (r.change.done()) {
            ++(r.skipped ? out.skipped : out.saved);
            continue;
        }
        // The bill at which the connection was lost goes into neither saved nor left; stoppedAt
        // holds its key.
        if (lost) {
            out.stoppedAt = ids[i];
            out.error = error;
            return out;
        }
        // Left as it was; the run goes on.
        out.left.push_back({ids[i], r.number.isEmpty() ? numbers[i] : r.number, r.date,
                            r.change.refused() ? r.change.message : entry::errorMessage(error.num, error.desc)});
    }
    // Set once the loop has passed the last bill, even if some were left.
    out.ok = true;
    return out;
}

namespace {

// A long report is cut to so many reasons, and so many numbers a reason.
constexpr int kReasonsNamed = 8;
// A reason with 15 bills shows 12 numbers and "and 3 more".
constexpr int kNumbersNamed = 12;

// A message as one line of the report.
QString oneLine(const QString& text)
{
    // Static, so the pattern is compiled once. A run of breaks counts as one: "Not
    // saved.\r\n\r\nTry again" becomes "Not saved. Try again".
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    QStringList lines = text.split(breaks, Qt::SkipEmptyParts);
    for (QString& l : lines)
        l = l.trimmed();
    return lines.join(QLatin1Char(' '));
}

// A bill without a number is told by its date, if that could be read, so the clerk can still find
// it.
QString named(const LeftBill& b)
{
    if (!b.number.isEmpty())
        return b.number;
    return b.date.isValid() ? QStringLiteral("(no number, of %1)").arg(FormatDate(b.date))
                            : QStringLiteral("(no number)");
}

} // namespace

QString ResaveLeftReport(const ResaveOutcome& outcome)
{
    if (outcome.left.empty())
        return {};
    // The bills grouped by why, in the order the run met them.
    QStringList reasons;
    // A hash keeps no order of its own, so the reasons list holds the order in which they were
    // first met.
    QHash<QString, QStringList> bills;
    for (const LeftBill& b : outcome.left) {
        // Grouping goes by the flattened text, so messages that differ only in their line breaks
        // share a group.
        const QString why = oneLine(b.why);
        if (!bills.contains(why))
            reasons << why;
        bills[why] << named(b);
    }
    const int left = int(outcome.left.size());
    // Every bill of the year is in the count: saved again, kept as uploaded,
    // left, or not reached when the run stopped.
    QString text = QStringLiteral("%1 of the %2 bills were saved again").arg(outcome.saved).arg(outcome.bills);
    if (outcome.skipped > 0)
        text += outcome.skipped == 1
                    ? QStringLiteral(" and 1 registered bill was kept as uploaded")
                    : QStringLiteral(" and %1 registered bills were kept as uploaded").arg(outcome.skipped);
    text += left == 1 ? QStringLiteral(". This bill was left as it was:")
                      : QStringLiteral(". These %1 bills were left as they were:").arg(left);
    int told = 0;
    for (int k = 0; k < reasons.size() && k < kReasonsNamed; ++k) {
        const QStringList& numbers = bills.value(reasons[k]);
        text += QStringLiteral("\n\n") + reasons[k] + QStringLiteral("\n    ")
                + numbers.mid(0, kNumbersNamed).join(QStringLiteral(", "));
        if (numbers.size() > kNumbersNamed)
            text += QStringLiteral(" and %1 more").arg(numbers.size() - kNumbersNamed);
        // The whole group counts as told, even when its numbers are cut, because "and %1 more"
        // covers the rest. With 20 bills left and 17 in the first eight groups, the closing line
        // speaks of 3 more.
        told += int(numbers.size());
    }
    if (reasons.size() > kReasonsNamed)
        text += QStringLiteral("\n\n... and %1 more bills, left for %2 other reasons.")
                    .arg(left - told)
                    .arg(reasons.size() - kReasonsNamed);
    // With 100 bills, 60 saved, 5 skipped and 3 left, 32 were not reached. The bill at which a
    // lost connection ended the run is among them.
    const int notReached = outcome.bills - outcome.saved - outcome.skipped - left;
    if (notReached > 0)
        text += notReached == 1
                    ? QStringLiteral("\n\nThe other bill was not reached: it is as it was.")
                    : QStringLiteral("\n\nThe other %1 bills were not reached: they are as they were.").arg(notReached);
    return text;
}

} // namespace sales
