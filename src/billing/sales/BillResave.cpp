#include "BillResave.h"

#include "SaleBillCheck.h"
#include "billing/tax/SaleBill.h"
#include "billing/tax/TaxTypeLoader.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace sales {

namespace {

// A figure as the entry window shows it, and reads it back: rounded to the
// places its box shows, half away from zero.
Decimal shown(const QVariant& v, int places)
{
    return Decimal::fromVariant(v).round(places, RoundMode::HalfAwayFromZero);
}

ResavedBill failed(const QString& number) { return {BillChange::failed(), false, number}; }

// The bill's lines as stored, worked out again with the tax percentages.
bool readLines(Connection& cn, int id, const billtax::TaxPercents& tax, const Decimal& royaltyPerTon,
               std::vector<SaleLineRow>* lines)
{
    const Decimal vat = billtax::HalfGstPercent(tax);
    return cn.forEachRow(QStringLiteral("SELECT Imid, Qty, Unit, RateWithTax, RpDate, rpno FROM SaleIled "
                                        "WHERE SaleId = ? ORDER BY Id"),
                         {id}, [&](const QSqlQuery& q) {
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
    if (!q.next())
        return {GoneBillRefusal(), false, QString()};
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
    const bool registered = !q.value(10).toString().trimmed().isEmpty();
    q.finish();
    const QString number = bill.invoiceNo;
    if (registered)
        return {BillChange::ok(), true, number};

    // The party, the tax type as the tax master now holds it and the lines
    // worked out again with it, then the entry window's checks.
    BillCheckInput given;
    given.partyName =
        cn.scalar(QStringLiteral("SELECT Name FROM PartyMaster WHERE Id = ?"), {bill.pmid}, &ok).toString();
    if (!ok)
        return failed(number);
    const QString typeName =
        cn.scalar(QStringLiteral("SELECT Tname FROM GstType WHERE Type = ?"), {bill.tmid}, &ok).toString();
    if (!ok)
        return failed(number);
    billtax::TaxPercents& tax = given.tax;
    tax.refusal = QStringLiteral("Select valid Tax Type");
    billtax::SaleTaxRows rows;
    if (!typeName.trimmed().isEmpty()) {
        if (!billtax::LoadSaleTaxRows(cn, typeName, &rows))
            return failed(number);
        tax = rows.percents();
        if (rows.type.found)
            bill.tmid = rows.type.type;
    }
    if (!readLines(cn, id, tax, run.royaltyPerTon, &bill.lines))
        return failed(number);
    given.yearFrom = run.from;
    given.yearTo = run.to;
    const BillCheck check = CheckSaleBill(cn, bill, given);
    if (!check.change.done())
        return {check.change, false, number};

    // The figures as the entry window shows them, its percentages in
    // boxes of two places.
    bill.sgstP = tax.sgstP.round(2, RoundMode::HalfAwayFromZero);
    bill.cgstP = tax.cgstP.round(2, RoundMode::HalfAwayFromZero);
    bill.igstP = tax.igstP.round(2, RoundMode::HalfAwayFromZero);
    billtax::SaleTotalsInput in{{}, bill.royaltyRate, bill.sgstP, bill.cgstP, bill.igstP, bill.tcsP};
    for (const SaleLineRow& l : bill.lines)
        in.lines.push_back({l.qty, l.amt});
    bill.totals = billtax::SaleTotalsOf(in);
    return {UpdateBill(cn, bill), false, number};
}

ResaveOutcome ResaveYearBills(Connection& cn, const ResaveRun& run)
{
    ResaveOutcome out;
    std::vector<int> ids;
    std::vector<QString> numbers;
    if (!cn.forEachRow(QStringLiteral("SELECT Id, InvoiceNo FROM Sale WHERE YearId = ? ORDER BY Id"), {run.yearCode},
                       [&](const QSqlQuery& q) {
                           ids.push_back(q.value(0).toInt());
                           numbers.push_back(q.value(1).toString().trimmed());
                           return true;
                       })) {
        out.error = cn.errorText();
        return out;
    }
    out.bills = int(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        if (run.before && !run.before(int(i), out.bills, numbers[i])) {
            out.stopped = true;
            return out;
        }
        ResavedBill r;
        {
            TransactionGuard tr(cn);
            r = tr.ok() ? ResaveBill(cn, ids[i], run) : failed(numbers[i]);
            if (r.change.done() && !r.skipped && !tr.commit())
                r.change = BillChange::failed();
        }
        if (!r.change.done()) {
            out.stoppedAt = ids[i];
            out.stoppedNumber = r.number.isEmpty() ? numbers[i] : r.number;
            out.refusal = r.change;
            out.error = r.change.refused() ? QString() : cn.errorText();
            return out;
        }
        ++(r.skipped ? out.skipped : out.saved);
    }
    out.ok = true;
    return out;
}

} // namespace sales
