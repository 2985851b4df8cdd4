#include "GstSalesRegister.h"

#include "core/routines/Dates.h"
#include "core/routines/SqlCond.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"

namespace reports {

void GstRegisterTotals::add(const GstRegisterRow& r)
{
    basic += r.basic;
    royalty += r.royalty;
    taxable += r.taxable;
    cgst += r.cgst;
    sgst += r.sgst;
    igst += r.igst;
    bill += r.bill;
    tons += r.tons;
}

bool readGstRegister(Connection& cn, const GstRegisterFilter& f, const std::function<void(const GstRegisterRow&)>& row,
                     QString* error)
{
    SqlCond where(QStringLiteral("c.Date BETWEEN ? AND ?"), {DateToDb(f.from), DateToDb(f.to)});
    if (f.party > 0) {
        where.sql += QStringLiteral(" AND c.Pmid = ?");
        where.values << f.party;
    }
    if (f.taxType >= 0) {
        where.sql += QStringLiteral(" AND c.Tmid = ?");
        where.values << f.taxType;
    }
    // The place of supply is the party's state as the party master keeps it:
    // the state's name and its GST code, looked up in the state master when
    // the party is saved (and rewritten when the state's code changes). The
    // tax invoice and the e-invoice file print the same two values. Each
    // party's texts are read and made once, not joined to every bill; a bill
    // whose party the master lacks shows them empty, as a LEFT JOIN does.
    enum { PartyName, PartyGstin, PartyPlace };
    KeyedNames parties;
    if (!parties.read(cn, QStringLiteral("SELECT Id, Name, Gsttinno, StateNo, StateName FROM PartyMaster"), 4,
                      [](const QStringList& t) {
                          return QStringList{t[0], ReplaceSpecialChars(t[1]), t[2].trimmed() + QLatin1Char('-') + t[3]};
                      })) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    const QString sql =
        QStringLiteral("SELECT c.TotalTon, c.TotalAmt, c.RoyaltyAmt, c.TaxableAmt, c.VATTaxRate, c.AddiVATTaxRate, "
                       "c.CSTTaxRate, c.VatTaxAmt, c.addiVatTaxAmt, c.CSTTaxAmt, c.BillAmt, c.Id, c.Pmid, "
                       "c.InvoiceNo, c.Date FROM Sale c WHERE ")
        + where.sql + QStringLiteral(" ORDER BY c.Date, c.InvoiceNo, c.Id");
    // A day's bills in the numbers' order.
    const bool ok = cn.forEachRowByNumberBeside(sql, where.values, {14, 13, 11}, [&](const Connection::HeldValues& q) {
        GstRegisterRow r;
        r.tons = Decimal::fromVariant(q.value(0));
        r.basic = Decimal::fromVariant(q.value(1));
        r.royalty = Decimal::fromVariant(q.value(2));
        r.taxable = Decimal::fromVariant(q.value(3));
        // SGST, CGST and IGST percentages: an inter-state bill carries only IGST.
        r.gstPercent = Decimal::fromVariant(q.value(4)) + Decimal::fromVariant(q.value(5)) + Decimal::fromVariant(q.value(6));
        r.sgst = Decimal::fromVariant(q.value(7));
        r.cgst = Decimal::fromVariant(q.value(8));
        r.igst = Decimal::fromVariant(q.value(9));
        r.bill = Decimal::fromVariant(q.value(10));
        r.billId = q.value(11).toLongLong();
        const QVariant party = q.value(12);
        r.gstin = parties.text(party, PartyGstin);
        r.party = parties.text(party, PartyName);
        r.placeOfSupply = parties.text(party, PartyPlace);
        r.invoiceNo = q.value(13).toString();
        r.date = DateFromDb(q.value(14));
        row(r);
        return true;
    });
    if (!ok && error)
        *error = cn.errorText();
    return ok;
}

} // namespace reports
