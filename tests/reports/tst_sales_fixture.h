#pragma once
// Sales bills of May 2024 for the sales reports, beside the weighings of the
// report fixture: bill GT/1 of SHREE BUILDERS (a GST bill, royalty 45 a ton,
// CGST and SGST 2.5 %) with two lines of 20 MM at one rate (10.5 tons for
// 1000 together) and one at another rate; bill GT/2 of RAM TRADERS (IGST 5 %,
// no state) of DUST; bill GT/3 of June.
#include "platform/Connection.h"
#include "tst_reports_fixture.h"

namespace qotest {

inline bool seedSalesBills(Connection& y)
{
    const QString bill = QStringLiteral(
        "INSERT INTO Sale (Id, YearId, InvId, InvoiceNo, Date, Pmid, Tmid, TotalTon, TotalAmt, RoyaltyRate, RoyaltyAmt, "
        "TaxableAmt, VATTaxRate, AddiVATTaxRate, CSTTaxRate, VatTaxAmt, addiVatTaxAmt, CSTTaxAmt, BillAmt) "
        "VALUES (?, '2425', ?, ?, ?, ?, ?, ?, ?, 45, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString line = QStringLiteral("INSERT INTO SaleIled (SaleId, Imid, Qty, Unit, RateWithoutTax, Amt, Vat, AddiVat) "
                                        "VALUES (?, ?, ?, 'TON', ?, ?, ?, ?)");
    return y.exec("UPDATE PartyMaster SET Gsttinno = '24ABCDE1234F1Z5', StateName = 'Gujarat', StateNo = '24' WHERE Id = 11")
           && y.exec("INSERT INTO StateMast (Id, Name, StateNo) VALUES (1, 'Gujarat', ' 24 ')")
           && y.exec("INSERT INTO GstType (ID, Type, Tname) VALUES (1, 1, 'GST')")
           && y.exec("INSERT INTO GstType (ID, Type, Tname) VALUES (2, 2, 'IGST')")
           && y.exec(bill, {1, 1, "GT/1", QDate(2024, 5, 2), 11, 1, 12.5, 1300, 562.5, 1862.5, 2.5, 2.5, 0, 46.56, 46.57,
                            0, 1956})
           && y.exec(bill, {2, 2, "GT/2", QDate(2024, 5, 3), 12, 2, 5, 500, 225, 725, 0, 0, 5, 0, 0, 36.25, 761})
           && y.exec(bill, {3, 3, "GT/3", QDate(2024, 6, 1), 11, 1, 1, 100, 45, 145, 2.5, 2.5, 0, 3.63, 3.63, 0, 152})
           && y.exec(line, {1, 21, 6.0, 100, 600, 2.5, 2.5}) && y.exec(line, {1, 21, 4.5, 100, 400, 2.5, 2.5})
           && y.exec(line, {1, 21, 2.0, 150, 300, 2.5, 2.5}) && y.exec(line, {2, 22, 5.0, 100, 500, 0, 0})
           && y.exec(line, {3, 21, 1.0, 100, 100, 2.5, 2.5});
}

// Party 11's May weighings of material 21 besides the report fixture: a
// billed challan (11, rate 100) and one at another site (12).
inline bool seedRatedSales(Connection& cn)
{
    Weighing billed{11, QDate(2024, 5, 5), QStringLiteral("00140"), 11, 21, 6.0, 6.0, 0.0};
    Weighing otherSite{12, QDate(2024, 5, 6), QStringLiteral("00141"), 11, 21, 5.0, 5.0, 0.0};
    otherSite.place = QStringLiteral("SITE TWO");
    return seedReports() && insertWeighing(cn, billed) && insertWeighing(cn, otherSite)
           && cn.exec(QStringLiteral("UPDATE RoyaltyPass SET RatePerTon = 100, Amount = 600, InvoiceNo = 'GT/12' "
                                     "WHERE Id = 11"));
}

} // namespace qotest
