#include "BillGeneration.h"

#include "Connection.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "tax/TaxTypeLoader.h"

#include <QSqlQuery>

namespace sales {

namespace {

struct Challan {
    int id = 0;
    int imid = 0;
    Decimal qty;
    Decimal rate;
    QDate date;
    QString passNo;
};

// A party's unbilled challans of the period with pass tons, in the order of
// the materials' OrderNo, then date, then pass number.
bool partyChallans(Connection& cn, const GenerationRequest& rq, int party, std::vector<Challan>* out)
{
    out->clear();
    const QString qtyCol = rq.totalTons ? QStringLiteral("a.NetWeightTon") : QStringLiteral("a.PassTon");
    bool ok = false;
    QSqlQuery q = cn.query(
        QStringLiteral("SELECT a.Id, a.Imid, %1, a.RatePerTon, a.Date, a.PassNo FROM RoyaltyPass a "
                       "LEFT JOIN ItemMaster b ON b.Id = a.Imid "
                       "WHERE a.PartyMid = ? AND a.InvoiceNo = '-' AND a.Date BETWEEN ? AND ? AND a.YearId = ? "
                       "AND a.PassTon > 0 ORDER BY b.OrderNo, a.Date, %2, a.Id")
            .arg(qtyCol, cn.dialect().numCast(QStringLiteral("a.PassNo"))),
        {party, DateToDb(rq.from), DateToDb(rq.to), rq.yearCode}, &ok);
    if (!ok)
        return false;
    while (q.next()) {
        Challan c;
        c.id = q.value(0).toInt();
        c.imid = q.value(1).toInt();
        c.qty = Decimal::fromVariant(q.value(2));
        c.rate = Decimal::fromVariant(q.value(3));
        c.date = DateFromDb(q.value(4));
        c.passNo = q.value(5).toString();
        if (c.qty > Decimal(0))
            out->push_back(c);
    }
    return true;
}

// The next number of the run that no stored bill of the year carries; its
// serial and number agree.
bool freeNumber(Connection& cn, const GenerationRequest& rq, int* serial, QString* number)
{
    bool ok = false;
    int s = NextSerial(cn, rq.yearCode, &ok);
    while (ok) {
        const QString n = BillNumber(rq.prefix, s);
        if (!NumberTaken(cn, n, rq.yearCode, 0, &ok)) {
            *serial = s;
            *number = n;
            return ok;
        }
        ++s;
    }
    return false;
}

GenerationResult refused(const QString& why, const QString& title)
{
    GenerationResult r;
    r.refusal = why;
    r.refusalTitle = title;
    return r;
}

GenerationResult dbFailure()
{
    GenerationResult r;
    r.dbError = true;
    return r;
}

} // namespace

QString NumberWithoutSerialMessage(const QString& prefix)
{
    return QStringLiteral("The Next Bill No must be %1 followed by the bill's serial, such as %2.")
        .arg(prefix.isEmpty() ? QStringLiteral("a number") : prefix, BillNumber(prefix, 1));
}

std::vector<BillingParty> BillingParties(Connection& cn, const QString& yearCode, const QDate& from, const QDate& to,
                                         bool* ok)
{
    std::vector<BillingParty> parties;
    bool good = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT DISTINCT c.PartyMid, b.Name, b.GSTTinNo FROM RoyaltyPass c "
                                          "LEFT JOIN PartyMaster b ON b.Id = c.PartyMid "
                                          "WHERE c.YearId = ? AND c.InvoiceNo = '-' AND c.Date BETWEEN ? AND ? "
                                          "ORDER BY b.Name, c.PartyMid"),
                           {yearCode, DateToDb(from), DateToDb(to)}, &good);
    if (ok)
        *ok = good;
    while (good && q.next())
        parties.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return parties;
}

GenerationResult GenerateBills(Connection& cn, const GenerationRequest& rq)
{
    // The tax type of the run.
    billtax::SaleTaxRows taxRows;
    if (!billtax::LoadSaleTaxRows(cn, rq.taxTypeName, &taxRows))
        return dbFailure();
    const billtax::TaxPercents tax = taxRows.percents();
    if (!tax.ok())
        return refused(tax.refusal, QStringLiteral("Invalid Tax Type"));

    const int firstSerial = SerialOfNumber(rq.prefix, rq.firstNumber);
    if (firstSerial <= 0)
        return refused(NumberWithoutSerialMessage(rq.prefix), QStringLiteral("Invalid Invoice No"));

    TransactionGuard tx(cn);
    if (!tx.ok() || !QueueForBills(cn))
        return dbFailure();
    bool ok = false;
    if (NumberTaken(cn, rq.firstNumber, rq.yearCode, 0, &ok) || !ok)
        return ok ? refused(DuplicateNumberMessage(), QStringLiteral("Stop !!!")) : dbFailure();

    GenerationResult result;
    bool first = true;
    std::vector<Challan> challans;
    int done = 0;
    for (int party : rq.parties) {
        if (rq.progress)
            rq.progress(done++);
        if (!partyChallans(cn, rq, party, &challans))
            return dbFailure();
        if (challans.empty())
            continue; // no bill, no number used

        SaleBillRow bill;
        bill.yearId = rq.yearCode;
        if (first) {
            bill.invId = firstSerial;
            bill.invoiceNo = rq.firstNumber.trimmed();
        } else if (!freeNumber(cn, rq, &bill.invId, &bill.invoiceNo)) {
            return dbFailure();
        }
        first = false;

        std::vector<billtax::ChallanRate> rates;
        rates.reserve(challans.size());
        for (const Challan& c : challans)
            rates.push_back({c.qty, c.rate});
        const billtax::SaleBill figures = billtax::SaleBillOf(rates, tax, rq.royaltyPerTon);

        bill.date = rq.billDate;
        bill.pmid = party;
        bill.fromDate = rq.from;
        bill.toDate = rq.to;
        bill.tmid = taxRows.type.type;
        bill.royaltyRate = rq.royaltyPerTon;
        bill.sgstP = tax.sgstP;
        bill.cgstP = tax.cgstP;
        bill.igstP = tax.igstP;
        bill.totals = figures.totals;
        std::vector<int> ids;
        ids.reserve(challans.size());
        for (size_t i = 0; i < challans.size(); ++i) {
            const Challan& c = challans[i];
            const billtax::MaterialLine& l = figures.lines[i];
            bill.lines.push_back({c.imid, l.qty, QStringLiteral("Ton"), l.rateWithTax, l.rateWithoutTax, l.amount,
                                  FormatDate(c.date), c.passNo, figures.lineVat});
            ids.push_back(c.id);
        }
        if (!InsertBill(cn, bill))
            return dbFailure();
        bool taken = false;
        if (!MarkChallans(cn, ids, bill.invoiceNo, &taken)) {
            if (!taken)
                return dbFailure();
            return refused(QStringLiteral("Another station billed challans of this period meanwhile. "
                                          "Nothing was generated; get the billing parties again."),
                           QStringLiteral("Stop !!!"));
        }
        result.bills.push_back({bill.id, party, bill.invoiceNo, figures.rateProblem, figures.totals, tax});
    }
    if (!tx.commit())
        return dbFailure();
    result.ok = true;
    return result;
}

} // namespace sales
