/*
 * Writes, renumbers and deletes sales bills as a Sale header with its SaleIled lines, and keeps
 * the challan marks in step. The entry points for adding, updating and deleting first call
 * QueueForBills, then read numbers or the stored row, then write, and the add and update paths end
 * in TieChallans. No function here commits or rolls back: after a failure or a refusal some rows
 * may already be changed, and the caller must undo them. HeaderValues and LineValues are the
 * single place where a bill's fields are matched to columns.
 */
#include "SaleBillStore.h"

#include "ChallanTies.h"
#include "core/routines/Dates.h"
#include "core/routines/DocNumbers.h"
#include "core/routines/NextNumber.h"
#include "core/routines/Numbers.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"

#include <QSqlQuery>

namespace sales {

namespace {

QVariant money(const Decimal& d) { return d.toVariant(); }
QVariant text(const QString& s) { return s; } // never Null: "" is stored as ""

// The insert binds by position, so this order must match LineValues, which takes its names from
// here by index. Entry 0 is the bill's key; writeLines and SaleBillTarget rely on it being first.
const QStringList kLineColumns = {QStringLiteral("SaleId"), QStringLiteral("Imid"), QStringLiteral("Qty"),
                                  QStringLiteral("Unit"), QStringLiteral("RateWithTax"), QStringLiteral("RateWithoutTax"),
                                  QStringLiteral("Amt"), QStringLiteral("RpDate"), QStringLiteral("rpno"),
                                  QStringLiteral("Vat"), QStringLiteral("AddiVat")};

// Needs bill.id to be set already, since each line is stored under it. A bill without lines
// succeeds without preparing a statement.
bool writeLines(Connection& cn, const SaleBillRow& bill)
{
    if (bill.lines.empty())
        return true;
    bool ok = false;
    QSqlQuery q = cn.prepare(RowWriter::insertSql(cn.dialect(), QStringLiteral("SaleIled"), kLineColumns), &ok);
    if (!ok)
        return false;
    for (const SaleLineRow& l : bill.lines) {
        // The key goes in front because LineValues starts at column 1 of kLineColumns.
        if (!cn.run(q, QVariantList{bill.id} + LineValues(l).values()))
            return false;
    }
    return true;
}

} // namespace

// The one vat value fills both Vat and AddiVat, as each holds half of the GST percentage. A type
// at 18 % has 9 in both.
RowValues LineValues(const SaleLineRow& l)
{
    return {{kLineColumns[1], l.imid},           {kLineColumns[2], money(l.qty)},
            {kLineColumns[3], text(l.unit)},     {kLineColumns[4], money(l.rateWithTax)},
            {kLineColumns[5], money(l.rateWithoutTax)}, {kLineColumns[6], money(l.amt)},
            {kLineColumns[7], text(l.rpDate)},   {kLineColumns[8], text(l.rpno)},
            {kLineColumns[9], money(l.vat)},     {kLineColumns[10], money(l.vat)}};
}

billrun::Target SaleBillTarget()
{
    billrun::Target t;
    t.billTable = QStringLiteral("Sale");
    t.billKey = QStringLiteral("Id");
    t.numberColumn = QStringLiteral("InvoiceNo");
    t.lineTable = QStringLiteral("SaleIled");
    t.lineBillColumn = kLineColumns[0];
    t.docTable = QStringLiteral("RoyaltyPass");
    t.docKey = QStringLiteral("Id");
    t.docMarkColumn = QStringLiteral("InvoiceNo");
    // The same test for a free challan as in TieChallans and MarkChallans; the three must change
    // together.
    t.docUnbilled = QStringLiteral("InvoiceNo = '-'");
    return t;
}

// A failed read gives 0, which is no serial. A caller that passes no ok can tell the failure only
// by that.
int NextSerial(Connection& cn, const QString& yearCode, bool* ok)
{
    bool good = false;
    // The serial comes from InvId, not from the text of the number, so a bill renumbered by hand
    // does not move the count: UpdateBill leaves InvId alone.
    const QVariant v = cn.scalar(QStringLiteral("SELECT MAX(InvId) FROM Sale WHERE YearId = ?"), {yearCode}, &good);
    if (ok)
        *ok = good;
    if (!good)
        return 0;
    return int(ValInt(v.toString())) + 1;
}

QString BillNumber(const QString& prefix, int serial)
{
    // The arg call belongs to the "%1" text alone, so a percent sign in the prefix is left as it
    // is. Five digits is a least width: prefix P gives P00042 for 42 and P123456 for 123456.
    return prefix + QStringLiteral("%1").arg(serial, 5, 10, QLatin1Char('0'));
}

int SerialOfNumber(const QString& prefix, const QString& number)
{
    const typednumber::DocNumber n = typednumber::Split(number, prefix);
    // The given prefix is cleaned and put in capitals before it is compared with the split one.
    // Text after the digits makes the number not a plain serial, so it gives 0 as well.
    if (n.prefix != typednumber::Cleaned(prefix).toUpper() || !n.rest.isEmpty() || n.serialTooBig())
        return 0;
    return int(n.serial());
}

// A database error also returns false, so a caller must look at ok before it reads false as free.
// Pass 0 as exceptId for a bill not stored yet.
bool NumberTaken(Connection& cn, const QString& number, const QString& yearCode, int exceptId, bool* ok)
{
    // The number is compared by its parts rather than as plain text, so the same serial typed in
    // another width is found too. The column's length is passed along for building that
    // comparison.
    const SqlCond where = sameDocNumberIn(QStringLiteral("InvoiceNo"), typednumber::Split(number),
                                          schema::textLength(QStringLiteral("Sale"), QStringLiteral("InvoiceNo")))
                          && SqlCond(QStringLiteral("YearId = ? AND Id <> ?"), {yearCode, exceptId});
    bool good = false;
    const QVariant v =
        cn.scalar(QStringLiteral("SELECT Id FROM Sale") + where.where() + cn.dialect().limit(1), where.values, &good);
    if (ok)
        *ok = good;
    return good && v.isValid();
}

QString DuplicateNumberMessage()
{
    return QStringLiteral("This Invoice No Already Exists. Enter Some Other value for Invoice No");
}

// Starts at the highest InvId + 1 and steps past numbers already in use. If the highest is 41 but
// a bill was renumbered to P00042, serial 42 is skipped and P00043 is given with serial 43. Call
// it after QueueForBills, or another station may take the number found.
bool FreeNumber(Connection& cn, const QString& prefix, const QString& yearCode, int* serial, QString* number)
{
    bool ok = false;
    int s = NextSerial(cn, yearCode, &ok);
    while (ok) {
        const QString n = BillNumber(prefix, s);
        if (!NumberTaken(cn, n, yearCode, 0, &ok)) {
            *serial = s;
            *number = n;
            // NumberTaken also answers false when its read fails, so this point is reached then
            // too. Returning ok rather than true tells the two apart; the outputs count only when
            // the result is true.
            return ok;
        }
        ++s;
    }
    return false;
}

QString RegisteredBillMessage(const QString& ackNo)
{
    return QStringLiteral("Can't edit, this Bill is uploaded with Ack No : ") + ackNo;
}

QString GoneBillMessage()
{
    return QStringLiteral("Some one has Delete this Record or this Record is in Use or may be Some Problem");
}

BillChange GoneBillRefusal()
{
    return BillChange::refusal(GoneBillMessage(), QStringLiteral("Error"), Ui::Icon::Information);
}

bool QueueForBills(Connection& cn) { return QueueForKeys(cn, QStringLiteral("Sale"), QStringLiteral("Id")); }

// Shared by insert and update, so what stands here is written on both: SmsSent and EmailSent go
// back to NO when a bill is rewritten. SGST goes to the VAT columns, CGST to the AddiVAT ones and
// IGST to the CST ones. InvId is included here and UpdateBill takes it out; Id and IRN are added
// by InsertBill.
RowValues HeaderValues(const SaleBillRow& b)
{
    const billtax::SaleTotals& t = b.totals;
    RowValues v = {
        {QStringLiteral("YearId"), b.yearId},
        {QStringLiteral("InvoiceType"), QStringLiteral("Tax Invoice")},
        {QStringLiteral("InvId"), b.invId},
        {QStringLiteral("InvoiceNo"), b.invoiceNo.trimmed()},
        {QStringLiteral("Date"), DateToDb(b.date)},
        {QStringLiteral("Pmid"), b.pmid},
        {QStringLiteral("FromDate"), DateToDb(b.fromDate)},
        {QStringLiteral("ToDate"), DateToDb(b.toDate)},
        {QStringLiteral("Tmid"), b.tmid},
        {QStringLiteral("Remark1"), QString(QLatin1String(""))},
        {QStringLiteral("Remark2"), QString(QLatin1String(""))},
        {QStringLiteral("VehicalNo"), QString(QLatin1String(""))},
        {QStringLiteral("rpno"), QString(QLatin1String(""))},
        {QStringLiteral("totalTrips"), t.trips},
        {QStringLiteral("TotalTon"), money(t.totalTon)},
        {QStringLiteral("TotalAmt"), money(t.totalAmt)},
        {QStringLiteral("RoyaltyRate"), money(b.royaltyRate)},
        {QStringLiteral("RoyaltyAmt"), money(t.royaltyAmt)},
        {QStringLiteral("OtherAmt"), 0},
        {QStringLiteral("TaxableAmt"), money(t.taxableAmt)},
        {QStringLiteral("VATTaxRate"), money(b.sgstP)},
        {QStringLiteral("AddiVATTaxRate"), money(b.cgstP)},
        {QStringLiteral("CSTTaxRate"), money(b.igstP)},
        {QStringLiteral("VatTaxAmt"), money(t.sgstAmt)},
        {QStringLiteral("addiVatTaxAmt"), money(t.cgstAmt)},
        {QStringLiteral("CSTTaxAmt"), money(t.igstAmt)},
        {QStringLiteral("RoundOffAmt"), money(t.roundOff)},
        {QStringLiteral("BillAmt"), money(t.billAmt)},
        {QStringLiteral("BillAmtInWords"), t.billAmtInWords},
        {QStringLiteral("SmsSent"), QStringLiteral("NO")},
        {QStringLiteral("EmailSent"), QStringLiteral("NO")},
        {QStringLiteral("Tcs_P"), money(b.tcsP)},
        {QStringLiteral("Tcs_A"), money(t.tcsAmt)},
    };
    return v;
}

bool InsertBill(Connection& cn, SaleBillRow& bill)
{
    // A new bill is not registered yet: the e-invoice window lists it by
    // its empty IRN.
    RowValues values = HeaderValues(bill);
    values.add(QStringLiteral("IRN"), QString(QLatin1String("")));
    // The row is built inside the callback because its Id is known only there; the other values
    // are the same whatever id is handed in.
    const NextNumberInsert r = InsertWithNextNumber(cn, QStringLiteral("Sale"), QStringLiteral("Id"), [&](int id) {
        RowValues row{{QStringLiteral("Id"), id}};
        return bool(RowWriter(cn, QStringLiteral("Sale")).insert(row.add(values)));
    });
    if (!r.ok)
        return false;
    // Must come before writeLines, which stores the lines under bill.id.
    bill.id = r.key;
    return writeLines(cn, bill);
}

BillChange AddEnteredBill(Connection& cn, SaleBillRow& bill, const QString& prefix)
{
    // The order matters: the queue is joined first, so that the number found free is still free
    // when the header is inserted. FreeNumber fills invId and invoiceNo, which InsertBill then
    // stores.
    if (!QueueForBills(cn) || !FreeNumber(cn, prefix, bill.yearId, &bill.invId, &bill.invoiceNo)
        || !InsertBill(cn, bill))
        return BillChange::failed();
    // The empty old number makes TieChallans use the new number alone. If it refuses, the bill's
    // rows are already inserted and have to be rolled back.
    return TieChallans(cn, bill, QString());
}

namespace {

// Inside the transaction, once the other stations' bills are in: the bill's
// row locked and read again. Its stored number and year come back.
BillChange lockUnregistered(Connection& cn, int id, QString* number, QString* year = nullptr)
{
    if (!QueueForBills(cn))
        return BillChange::failed();
    bool good = false;
    // The row is locked where the dialect offers it, so the IRN read here cannot be filled in by
    // another station before this transaction ends.
    QSqlQuery q = cn.query(
        QStringLiteral("SELECT InvoiceNo, IRN, AckNo, YearId FROM Sale WHERE Id = ?") + cn.dialect().forUpdate(), {id},
        &good);
    if (!good)
        return BillChange::failed();
    if (!q.next())
        return GoneBillRefusal();
    // The IRN alone decides whether the bill is registered; the acknowledgement number is read
    // only for the message.
    const QString irn = q.value(1).toString().trimmed();
    const QString ackNo = q.value(2).toString();
    *number = q.value(0).toString().trimmed();
    if (year)
        *year = q.value(3).toString();
    // Closes the read before the caller runs its own statements on the same connection.
    q.finish();
    if (!irn.isEmpty())
        return BillChange::refusal(RegisteredBillMessage(ackNo), QStringLiteral("E-Invoice"));
    return BillChange::ok();
}

} // namespace

// The old number has to be read before the header is rewritten: it tells whether the number
// changed, and afterwards it leads TieChallans to the challans still marked with it.
BillChange UpdateBill(Connection& cn, const SaleBillRow& bill)
{
    QString oldNo, year;
    const BillChange locked = lockUnregistered(cn, bill.id, &oldNo, &year);
    if (!locked.done())
        return locked;
    // A new number is looked for again in this turn: another station may
    // have given it (in another width) since the entry checked it.
    if (bill.invoiceNo.trimmed() != oldNo) {
        bool ok = false;
        // The year is the stored one, and the bill's own row is left out, so changing only the
        // width of its number, P2 to P00002, is no clash with itself.
        const bool taken = NumberTaken(cn, bill.invoiceNo, year, bill.id, &ok);
        if (!ok)
            return BillChange::failed();
        if (taken)
            return BillChange::refusal(DuplicateNumberMessage(), QStringLiteral("Stop !!!"));
    }
    // The old lines are removed as a whole and written anew, so lines deleted, added or moved in
    // the window need no matching. InvId is dropped from the header values, so the serial stays as
    // first given even when the number changes.
    if (!cn.exec(QStringLiteral("DELETE FROM SaleIled WHERE SaleId = ?"), {bill.id})
        || !RowWriter(cn, QStringLiteral("Sale")).update(HeaderValues(bill).without(QStringLiteral("InvId")),
                                                         QStringLiteral("Id = ?"), {bill.id})
        || !writeLines(cn, bill))
        return BillChange::failed();
    // With a bill renamed from P00007 to P00009, challans marked P00007 are found through oldNo
    // and those still named by a line get P00009.
    return TieChallans(cn, bill, oldNo);
}

// Number and year come from the locked row, since the caller gives only the id and what it shows
// may be out of date.
BillChange DeleteBill(Connection& cn, int id)
{
    QString number, year;
    const BillChange locked = lockUnregistered(cn, id, &number, &year);
    if (!locked.done())
        return locked;
    // A blank or "-" is not the mark of a bill, so challans matching it do not belong to this one
    // and are left alone.
    if (!number.isEmpty() && number != QLatin1String("-")
        && !cn.exec(QStringLiteral("UPDATE RoyaltyPass SET InvoiceNo = '-' WHERE YearId = ? AND InvoiceNo = ?"),
                    {year, number}))
        return BillChange::failed();
    if (!cn.exec(QStringLiteral("DELETE FROM SaleIled WHERE SaleId = ?"), {id})
        || !cn.exec(QStringLiteral("DELETE FROM Sale WHERE Id = ?"), {id}))
        return BillChange::failed();
    return BillChange::ok();
}

// Stops at the first challan it cannot mark. Those before it are marked already, so the caller
// must roll back on false. takenMeanwhile separates the two causes: true for a challan that is no
// longer "-", false for a database error.
bool MarkChallans(Connection& cn, const std::vector<int>& challanIds, const QString& invoiceNo, bool* takenMeanwhile)
{
    if (takenMeanwhile)
        *takenMeanwhile = false;
    bool ok = false;
    QSqlQuery q = cn.prepare(QStringLiteral("UPDATE RoyaltyPass SET InvoiceNo = ? WHERE Id = ? AND InvoiceNo = '-'"), &ok);
    if (!ok)
        return false;
    for (int id : challanIds) {
        if (!cn.run(q, {invoiceNo.trimmed(), id}))
            return false;
        // The update asks for a mark of "-", so a count other than 1 shows that the challan was
        // not free, or is gone.
        if (q.numRowsAffected() != 1) {
            if (takenMeanwhile)
                *takenMeanwhile = true;
            return false;
        }
    }
    return true;
}

} // namespace sales
