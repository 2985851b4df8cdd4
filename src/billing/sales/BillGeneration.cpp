/*
 * Turns a period's unbilled challans into sale bills, one for each ticked party that has some to
 * bill. GenerateBills settles the tax type, the parties' states and the form of the first number,
 * then hands billrun::Run two callbacks: one plans the bills from the challans, the other gives
 * each bill its number. The callbacks hold references to locals of GenerateBills (the planned
 * figures, the last serial), so they may be called only while it runs. The bills the run returns
 * are matched by position with the planned ones, and GenerationReport words the outcome for the
 * user.
 */
#include "BillGeneration.h"

#include "billing/run/BillRun.h"
#include "billing/tax/SupplyStateLoader.h"
#include "billing/tax/TaxTypeLoader.h"
#include "core/routines/Dates.h"
#include "core/routines/DocNumbers.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <algorithm>
#include <QStringList>

namespace sales {

namespace {

// A challan as the run bills it: qty holds whichever tonnage the request chose, so nothing after
// the query has to ask which one it was.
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
// engine), then date, then pass number in the numbers' order, so pass 9
// comes before pass 10.
bool partyChallans(Connection& cn, const GenerationRequest& rq, int party, std::vector<Challan>* out)
{
    // The caller passes the same vector for every party, so the rows of the party before must go
    // first or they would be billed again to this one.
    out->clear();
    // A column name cannot be bound as a value, so it goes into the SQL text as one of these two
    // literals.
    const QString qtyCol = rq.totalTons ? QStringLiteral("a.NetWeightTon") : QStringLiteral("a.PassTon");
    bool ok = false;
    // An InvoiceNo of "-" marks a challan no bill has taken. The closing a.Id settles ties, so the
    // same challans come out in the same line order each time.
    QSqlQuery q = cn.query(
        QStringLiteral("SELECT a.Id, a.Imid, %1, a.RatePerTon, a.Date, a.PassNo FROM RoyaltyPass a "
                       "LEFT JOIN ItemMaster b ON b.Id = a.Imid "
                       "WHERE a.PartyMid = ? AND a.InvoiceNo = '-' AND a.Date BETWEEN ? AND ? AND a.YearId = ? "
                       "AND a.PassTon > 0 ORDER BY b.OrderNo%3, a.Date, %2, a.Id")
            .arg(qtyCol, cn.dialect().numberOrder(QStringLiteral("a.PassNo")), cn.dialect().nullsFirst()),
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
        // The query tests PassTon, but with totalTons the quantity is NetWeightTon. A challan with
        // 12 pass tons and a net weight of 0 is dropped here: it gets no line and is not handed
        // over for marking.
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
    // The refusal stays empty: dbError sends the caller to the connection for the error.
    GenerationResult r;
    r.dbError = true;
    return r;
}

} // namespace

QString NumberWithoutSerialMessage(const QString& prefix)
{
    // The example is built by BillNumber with serial 1, so it has the form the run itself writes:
    // prefix P gives P00001.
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
        // The span grows while the next serial is exactly one higher: P00005, P00006, P00008 are
        // told as "P00005 to P00006, P00008". A number in which no serial is found stands alone.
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
    // Only a proposed number can give way to another; a typed one that is taken refuses the run,
    // so it needs no such notice.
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
    // The left join keeps a party whose master row is gone, with no name. Tonnage is not tested
    // here, so a party listed may still have nothing to bill, and GenerateBills then passes over
    // it.
    QSqlQuery q = cn.query(QStringLiteral("SELECT c.PartyMid, b.Name, b.GSTTinNo FROM RoyaltyPass c "
                                          "LEFT JOIN PartyMaster b ON b.Id = c.PartyMid "
                                          "WHERE c.YearId = ? AND c.InvoiceNo = '-' AND c.Date BETWEEN ? AND ? "
                                          "GROUP BY c.PartyMid, b.Name, b.GSTTinNo ORDER BY %1, c.PartyMid")
                               .arg(cn.dialect().textOrder(QStringLiteral("b.Name"))),
                           {yearCode, DateToDb(from), DateToDb(to)}, &good);
    if (ok)
        *ok = good;
    // A failed query gives an empty list, the same as a period without challans; only *ok tells
    // the two apart.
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
    // Worked out once and used for every bill, so the whole run is taxed with the same
    // percentages.
    const billtax::TaxPercents tax = taxRows.percents();
    if (!tax.ok())
        return refused(tax.refusal, QStringLiteral("Invalid Tax Type"));
    // Its kind must agree with every ticked party's state.
    const std::vector<billtax::PartyToBill> ticked(rq.parties.begin(), rq.parties.end());
    QString atOdds;
    // A false return is a database error; parties that disagree with the tax kind come back as
    // text in atOdds, which is empty when all agree.
    if (!billtax::SupplyRefusals(cn, billtax::PartyBook::Current, ticked, tax, &atOdds))
        return dbFailure();
    if (!atOdds.isEmpty())
        return refused(atOdds, billtax::SupplyRefusalTitle());

    // The first serial is the bills' InvId: one too long for it is refused.
    if (SerialTooLong(rq.firstNumber, rq.prefix))
        return refused(SerialTooLongMessage(QStringLiteral("Invoice No"), rq.firstNumber, rq.prefix),
                       QStringLiteral("Invalid Invoice No"));
    const int firstSerial = SerialOfNumber(rq.prefix, rq.firstNumber);
    if (firstSerial <= 0)
        return refused(NumberWithoutSerialMessage(rq.prefix), QStringLiteral("Invalid Invoice No"));

    // Filled in step with the bills given to the plan, so that entry i here and bill i of the run
    // are the same bill.
    std::vector<GeneratedBill> planned;
    const billrun::Planner plan = [&](Connection& c, billrun::Plan* out) {
        // A typed first number must be free; a proposed one gives way to the
        // next free number when another station took it meanwhile.
        bool ok = false;
        // A number taken is a refusal, returned with true; a query that failed leaves ok false,
        // and returning that reports the database error instead.
        if (!rq.numberProposed && (NumberTaken(c, rq.firstNumber, rq.yearCode, 0, &ok) || !ok)) {
            if (ok)
                out->refusal = {DuplicateNumberMessage(), QStringLiteral("Stop !!!")};
            return ok;
        }
        std::vector<Challan> challans;
        int done = 0;
        for (int party : rq.parties) {
            // Called as a party begins, with the count of those before it: three parties give 0, 1
            // and 2.
            if (rq.progress)
                rq.progress(done++);
            if (!partyChallans(c, rq, party, &challans))
                return false;
            if (challans.empty())
                continue; // no bill, no number used
            // Built in challan order, because figures.lines is read below by the challan's index.
            std::vector<billtax::ChallanRate> rates;
            rates.reserve(challans.size());
            for (const Challan& ch : challans)
                rates.push_back({ch.qty, ch.rate});
            const billtax::SaleBill figures = billtax::SaleBillOf(rates, tax, rq.royaltyPerTon);

            SaleBillRow bill;
            bill.yearId = rq.yearCode;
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
            billrun::PlannedBill p;
            // The number is not known while planning. The numbering callback supplies both columns
            // later, so they are taken out of the header here.
            p.header = HeaderValues(bill).without(QStringLiteral("InvoiceNo")).without(QStringLiteral("InvId"));
            p.header.add(QStringLiteral("IRN"), QString(QLatin1String("")));
            for (size_t i = 0; i < challans.size(); ++i) {
                const Challan& ch = challans[i];
                const billtax::MaterialLine& l = figures.lines[i];
                p.lines.push_back(LineValues({ch.imid, l.qty, QStringLiteral("Ton"), l.rateWithTax,
                                              l.rateWithoutTax, l.amount, FormatDate(ch.date), ch.passNo,
                                              figures.lineVat}));
                // Only challans that became lines are listed, so the bill's number goes on what it
                // really charges for.
                p.documents << ch.id;
            }
            p.rateProblem = figures.rateProblem;
            // Key and number stay empty until the run has written the bill; they are filled in
            // after Run returns.
            planned.push_back({0, party, QString(), figures.rateProblem, figures.totals, tax});
            if (!out->add(std::move(p)))
                return false;
        }
        return true;
    };
    // After the first, each bill takes the next serial past the year's
    // highest and the run's own that no bill of the year carries.
    int lastSerial = 0;
    const billrun::Numbering numbering = [&](Connection& c, int index, billrun::Number* out, billrun::Refusal*) {
        // A typed number is written as the run writes its numbers (P2 as P00002).
        int serial = firstSerial;
        QString number = BillNumber(rq.prefix, serial);
        if (index == 0 && rq.numberProposed) {
            // The serial goes in as the starting point and may come back higher, with the number
            // to match.
            if (!FreeNumber(c, rq.prefix, rq.yearCode, &serial, &number))
                return false;
        } else if (index > 0) {
            bool ok = false;
            const int next = NextSerial(c, rq.yearCode, &ok);
            if (!ok)
                return false;
            // The loop adds one before it tries a serial, hence next - 1. With lastSerial 7 and
            // next 12 the first tried is 12; with lastSerial 20 and next 12 it is 21, so the run
            // never goes back over its own numbers.
            serial = std::max(lastSerial, next - 1);
            // A failed lookup also ends the loop, so ok must be tested before the number is used.
            do {
                number = BillNumber(rq.prefix, ++serial);
            } while (NumberTaken(c, number, rq.yearCode, 0, &ok) && ok);
            if (!ok)
                return false;
        }
        // Kept for the next call, which relies on the bills being numbered in index order.
        lastSerial = serial;
        out->number = number;
        // Taken from the same serial as the number, so InvId and InvoiceNo cannot drift apart.
        out->columns = RowValues{{QStringLiteral("InvId"), serial}};
        return true;
    };
    const billrun::Result run = billrun::Run(cn, SaleBillTarget(), plan, numbering);
    if (!run.ok) {
        if (run.dbError)
            return dbFailure();
        return refused(run.refusal.message, run.refusal.title);
    }
    GenerationResult result;
    for (size_t i = 0; i < run.bills.size(); ++i) {
        // The planned entry brings the party and figures, the run the key and final number.
        GeneratedBill b = planned[i];
        b.id = run.bills[i].id;
        b.invoiceNo = run.bills[i].number;
        result.bills.push_back(b);
    }
    result.ok = true;
    return result;
}

} // namespace sales
