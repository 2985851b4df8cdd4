/*
 * Reads sales bills, their parties and the seller for e-invoicing, and writes corrected party data
 * back. The list is streamed row by row to a callback, while a single bill is read in full through
 * SalesBillReader and turned into the source form of the JSON file. The seller is put together
 * from the login state and two master tables. The caller supplies the connection, and the
 * functions keep no state between calls. A party edit is checked against the state master before
 * it is stored.
 */
#include "EInvoiceBills.h"

#include "masters/party/PartyState.h"

#include "SaleBillSource.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "invoicing/bills/SalesBillReader.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace einvoice {

namespace {

Decimal dec(const QSqlQuery& q, int i) { return Decimal::fromVariant(q.value(i)); }
QString text(const QSqlQuery& q, int i) { return q.value(i).toString(); }

bool fail(Connection& cn, QString* error)
{
    if (error)
        *error = cn.errorText();
    return false;
}

} // namespace

bool ForEachListedBill(Connection& cn, const QString& yearCode, const QDate& from, const QDate& to,
                       ListStatus status, const std::function<bool(const ListRow&)>& row, QString* error)
{
    // The status picks one of two fixed conditions, or none for All; a null IRN meets neither
    // comparison and so turns up only without a condition.
    QString cond;
    if (status == ListStatus::Pending)
        cond = QStringLiteral(" AND a.IRN = ''");
    else if (status == ListStatus::Uploaded)
        cond = QStringLiteral(" AND a.IRN <> ''");
    // One row object is filled again for each bill, so a callback that wants to keep a row has to
    // copy it, not hold the reference.
    ListRow r;
    // Despite the LEFT JOIN, a bill whose party row is gone is not listed: its null Gsttinno fails
    // the comparison with the empty text.
    const bool ok = cn.forEachRow(
        QStringLiteral("SELECT a.InvoiceNo, a.Date, a.Pmid, b.Name, b.Gsttinno, b.PhoneNo, b.PinCode, b.StateName, "
                       "b.City, b.Add1, b.Add2, a.TaxableAmt, a.CSTTaxAmt, a.VatTaxAmt, a.addiVatTaxAmt, a.Tcs_A, "
                       "a.RoundOffAmt, a.BillAmt FROM Sale a LEFT JOIN PartyMaster b ON b.Id = a.Pmid "
                       "WHERE a.YearId = ? AND a.Date BETWEEN ? AND ?") +
            cond + QStringLiteral(" AND b.Gsttinno <> '' ORDER BY ") + cn.dialect().numberOrder(QStringLiteral("a.InvoiceNo"))
            + QStringLiteral(", a.Date"),
        {yearCode, from, to}, [&](const QSqlQuery& q) {
            // The columns are read by position, so a change to the SELECT list must be followed
            // here. VatTaxAmt is taken as SGST and addiVatTaxAmt as CGST.
            r.invoiceNo = text(q, 0);
            r.date = DateFromDb(q.value(1));
            r.pmid = q.value(2).toInt();
            r.party = text(q, 3);
            r.gstNo = text(q, 4);
            r.phone = text(q, 5);
            r.pinCode = text(q, 6);
            r.stateName = text(q, 7);
            r.city = text(q, 8);
            r.add1 = text(q, 9);
            r.add2 = text(q, 10);
            r.taxable = dec(q, 11);
            r.igst = dec(q, 12);
            r.sgst = dec(q, 13);
            r.cgst = dec(q, 14);
            // Tax collected at source and round-off share one figure: 12.50 and -0.50 give 12.
            r.tcsAndRound = NumericValue(text(q, 15)) + dec(q, 16);
            r.billAmt = dec(q, 17);
            return row(r);
        });
    return ok || fail(cn, error);
}

std::optional<BillSource> ReadBill(Connection& cn, const QString& yearCode, const QString& invoiceNo, QString* error)
{
    // Gone since: the run names it as no longer among the bills.
    const std::optional<invoices::InvoiceRecord> bill = invoices::SalesBillReader(cn, yearCode).read(invoiceNo, error);
    // An empty result stands for a missing bill as well as a failed read; the caller tells them
    // apart by the error text.
    if (!bill)
        return std::nullopt;
    return BillSourceOf(*bill);
}

SellerSource ReadSeller(Connection& main, const LoginState& s)
{
    SellerSource r;
    // Fills only the inherited company values; the contact and state code are added from the
    // database below.
    static_cast<CompanyIdentity&>(r) = companyIdentity(s);
    bool ok = false;
    QSqlQuery q = main.query(QStringLiteral("SELECT Phone, Email, State FROM CompanyMast WHERE ccode = ?"),
                             {s.CompanyCode}, &ok);
    // A failed or empty read is not reported: the seller comes back with the company values alone,
    // and phone, e-mail and state code stay empty.
    if (!ok || !q.next())
        return r;
    r.phone = text(q, 0);
    r.email = text(q, 1);
    const QString state = text(q, 2);
    // The state is matched by name without regard to case. When none matches, the state code stays
    // empty.
    QSqlQuery st = main.query(QStringLiteral("SELECT StateNo FROM StateMast WHERE ") +
                                  main.dialect().ciEquals(QStringLiteral("Name")) + main.dialect().limit(1),
                              {state}, &ok);
    if (ok && st.next())
        r.stateCode = text(st, 0);
    return r;
}

std::optional<PartyEdit> ReadPartyEdit(Connection& cn, int pmid)
{
    bool ok = false;
    QSqlQuery q =
        cn.query(QStringLiteral("SELECT Gsttinno, PhoneNo, PinCode, StateName, City FROM PartyMaster WHERE Id = ?"),
                 {pmid}, &ok);
    if (!ok || !q.next())
        return std::nullopt;
    // Filled by position, so the SELECT order must stay that of the members: GST number, phone,
    // pin code, state, city.
    return PartyEdit{text(q, 0), text(q, 1), text(q, 2), text(q, 3), text(q, 4)};
}

bool SavePartyEdit(Connection& cn, int pmid, const PartyEdit& e, QString* error)
{
    // Checked before the update, so a refused state or GST number leaves the other party columns
    // unchanged too.
    const masters::PartyState state = masters::partyState(cn, e.stateName, e.gstNo);
    if (state.fault != masters::PartyState::Fault::None) {
        if (error)
            *error = state.refusal;
        return false;
    }
    // State name and code both come from the state master's answer, not from the typed text, so
    // the two columns agree.
    if (!cn.exec(QStringLiteral("UPDATE PartyMaster SET Gsttinno = ?, PhoneNo = ?, PinCode = ?, StateName = ?, "
                                "StateNo = ?, City = ? WHERE Id = ?"),
                 {e.gstNo, e.phone, e.pinCode, state.name, state.code, e.city, pmid}))
        return fail(cn, error);
    return true;
}

} // namespace einvoice
