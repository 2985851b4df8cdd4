#include "BillGeneration.h"

#include "Connection.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"
#include "tax/TaxTypeLoader.h"

#include <QSqlQuery>
#include <QStringList>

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
// the materials' OrderNo (a challan without a material first, on either
// engine), then date, then pass number taken as a number, so pass 9 comes
// before pass 10.
bool partyChallans(Connection& cn, const GenerationRequest& rq, int party, std::vector<Challan>* out)
{
    out->clear();
    const QString qtyCol = rq.totalTons ? QStringLiteral("a.NetWeightTon") : QStringLiteral("a.PassTon");
    bool ok = false;
    QSqlQuery q = cn.query(
        QStringLiteral("SELECT a.Id, a.Imid, %1, a.RatePerTon, a.Date, a.PassNo FROM RoyaltyPass a "
                       "LEFT JOIN ItemMaster b ON b.Id = a.Imid "
                       "WHERE a.PartyMid = ? AND a.InvoiceNo = '-' AND a.Date BETWEEN ? AND ? AND a.YearId = ? "
                       "AND a.PassTon > 0 ORDER BY b.OrderNo%3, a.Date, %2, a.PassNo, a.Id")
            .arg(qtyCol, cn.dialect().numCast(QStringLiteral("a.PassNo")), cn.dialect().nullsFirst()),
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

QString GenerationReport(const GenerationRequest& rq, const GenerationResult& result)
{
    if (result.bills.empty())
        return QStringLiteral("No bill was generated: no ticked party has challans to bill.");
    // The numbers, a run of consecutive serials as "first to last".
    QStringList spans;
    size_t i = 0;
    while (i < result.bills.size()) {
        size_t j = i;
        while (j + 1 < result.bills.size()) {
            const int s = SerialOfNumber(rq.prefix, result.bills[j].invoiceNo);
            if (s <= 0 || SerialOfNumber(rq.prefix, result.bills[j + 1].invoiceNo) != s + 1)
                break;
            ++j;
        }
        spans << (j == i ? result.bills[i].invoiceNo
                         : result.bills[i].invoiceNo + QStringLiteral(" to ") + result.bills[j].invoiceNo);
        i = j + 1;
    }
    const QString first = result.bills.front().invoiceNo;
    QString text = QStringLiteral("Generate Successfully\n") +
                   (result.bills.size() == 1 ? QStringLiteral("Bill No : ") : QStringLiteral("Bill Nos : ")) +
                   spans.join(QStringLiteral(", "));
    if (rq.numberProposed && first.compare(rq.firstNumber.trimmed(), Qt::CaseInsensitive) != 0)
        text += QStringLiteral("\n%1 was taken at another station meanwhile: the bills start at %2.")
                    .arg(rq.firstNumber.trimmed(), first);
    return text;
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
    // A typed first number must be free; a proposed one gives way to the
    // next free number when another station took it meanwhile.
    bool ok = false;
    if (!rq.numberProposed && (NumberTaken(cn, rq.firstNumber, rq.yearCode, 0, &ok) || !ok))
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
        if (first && !rq.numberProposed) {
            bill.invId = firstSerial;
            bill.invoiceNo = rq.firstNumber.trimmed();
        } else if (!FreeNumber(cn, rq.prefix, rq.yearCode, &bill.invId, &bill.invoiceNo)) {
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
