#include "SaleBillSource.h"

#include "Connection.h"
#include "sales/SaleBillStore.h"

#include <QSqlQuery>

namespace einvoice {

std::optional<BillSource> LoadSaleBillSource(Connection& cn, int saleId, QString* error)
{
    const auto failed = [&cn, error]() -> std::optional<BillSource> {
        if (error)
            *error = cn.errorText();
        return std::nullopt;
    };
    cn.clearError();
    sales::SaleBillRow bill;
    bool found = false;
    if (!sales::ReadBill(cn, saleId, &bill, &found)) {
        // Not there, unless the database said why.
        if (found || !cn.errorText().isEmpty())
            return failed();
        return std::nullopt;
    }
    BillSource b;
    b.invoiceNo = bill.invoiceNo;
    b.date = bill.date;
    b.taxableAmt = bill.totals.taxableAmt;
    b.totalAmt = bill.totals.totalAmt;
    b.igstAmt = bill.totals.igstAmt;
    b.cgstAmt = bill.totals.cgstAmt;
    b.sgstAmt = bill.totals.sgstAmt;
    b.tcsAmt = bill.totals.tcsAmt;
    b.roundOffAmt = bill.totals.roundOff;
    b.billAmt = bill.totals.billAmt;
    b.sgstP = bill.sgstP;
    b.cgstP = bill.cgstP;
    b.igstP = bill.igstP;

    bool ok = false;
    QSqlQuery p = cn.query(QStringLiteral("SELECT Gsttinno, Name, StateNo, Add1, Add2, City, PinCode, PhoneNo, Email, "
                                          "StateName FROM PartyMaster WHERE Id = ?"),
                           {bill.pmid}, &ok);
    if (!ok)
        return failed();
    if (p.next()) {
        auto t = [&p](int i) { return p.value(i).toString(); };
        b.party = PartySource{t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9)};
    }
    QSqlQuery g = cn.query(QStringLiteral("SELECT b.Name, b.HSNCODE, a.Unit, b.GST_P, SUM(a.Qty), SUM(a.Amt), "
                                          "a.RateWithoutTax "
                                          "FROM SaleIled a LEFT JOIN ItemMaster b ON b.Id = a.Imid WHERE a.SaleId = ? "
                                          "GROUP BY b.Name, b.HSNCODE, a.Unit, b.GST_P, a.RateWithoutTax "
                                          "ORDER BY MIN(a.Id)"),
                           {saleId}, &ok);
    if (!ok)
        return failed();
    while (g.next()) {
        ItemGroupSource s;
        s.name = g.value(0).toString();
        s.hsnCode = g.value(1).toString();
        s.unit = g.value(2).toString();
        s.gstP = Decimal::fromVariant(g.value(3));
        s.qty = Decimal::fromVariant(g.value(4));
        s.amount = Decimal::fromVariant(g.value(5));
        s.rate = Decimal::fromVariant(g.value(6));
        b.groups.push_back(s);
    }
    return b;
}

} // namespace einvoice
