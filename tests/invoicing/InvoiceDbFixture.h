/*
 * Fills a year database with the rows that the sales bill windows read. setCompany() sets the
 * login state, seedMasters() stores party 11 and items 21 and 22, and insertBill() then writes a
 * bill whose rows refer to those ids and to year '2425', the year code setCompany() sets. The
 * three share these literal values, so a change to one has to be made in the others. count() is
 * for checking the tables afterwards.
 */
#pragma once
// Sales bills stored as the bill writers store them: a party, two materials,
// terms, and bills of three lines (two of 20 MM, one of 10 MM) whose
// challans in RoyaltyPass carry the bill's number; figures from the bill
// arithmetic.
#include "billing/tax/SaleBill.h"
#include "core/LoginState.h"
#include "platform/Connection.h"

#include <QDate>
#include <QString>

namespace invdb {

inline Decimal dec(const char* s) { return Decimal::fromText(QString::fromUtf8(s)); }

inline void setCompany()
{
    LoginState& s = ls();
    s.CompanyName = QStringLiteral("TEST STONE CRUSHER");
    s.CompanyAdd1 = QStringLiteral("NH 48");
    s.CompanyAdd2 = QStringLiteral("KAMREJ");
    s.CompanyAdd3 = QStringLiteral("SURAT");
    s.CompanyGstNo = QStringLiteral("24AAAAA0000A1Z5");
    s.CompanyPanNo = QStringLiteral("AAAAA0000A");
    s.CompanyPhoneLine = QStringLiteral("Phone No.: 9800000000");
    s.YearCode = QStringLiteral("2425");
}

inline bool seedMasters(Connection& c)
{
    // The inserts are chained, so the first that fails ends the seeding with false. OrderNo puts
    // 10 MM (1) before 20 MM (2), the reverse of their ids.
    return c.exec("INSERT INTO PartyMaster (Id, Name, Add1, Add3, StateName, StateNo, Gsttinno, PanNo) VALUES "
                  "(11, 'SHREE BUILDERS', '12 MARKET ROAD', 'SURAT', 'Gujarat', '24', '24BBBBB1111B1Z5', 'BBBBB1111B')") &&
           c.exec("INSERT INTO ItemMaster (Id, Name, HSNCODE, OrderNo) VALUES (21, '20 MM', '25171010', 2)") &&
           c.exec("INSERT INTO ItemMaster (Id, Name, HSNCODE, OrderNo) VALUES (22, '10 MM', '25171020', 1)") &&
           c.exec("INSERT INTO termss (Term) VALUES ('1. Payment within 15 days.')") &&
           c.exec("INSERT INTO termss (Term) VALUES ('2. Subject to Surat Jurisdiction.')");
}

// id serves as Sale.Id and InvId and as the base of the challan ids, so it must differ from bill
// to bill; number may repeat only if the test wants that.
struct StoredBill {
    int id;
    QString number;
    QDate date = QDate(2024, 5, 31);
    QString irn{};
    QString ackDate{}; // stored as text
    QString qr{};
};

// The bill, its three lines and its three challans (RoyaltyPass ids id*10+1..3).
inline bool insertBill(Connection& c, const StoredBill& b)
{
    billtax::SaleTotalsInput in;
    in.sgstP = in.cgstP = dec("2.5");
    in.royaltyRate = dec("50");
    const char* qty[] = {"10.000", "12.500", "8.000"};
    const int item[] = {21, 21, 22};
    // Three lines of 10.000, 12.500 and 8.000 t make 30.500 t in all, the figure the bill lists
    // show.
    for (const char* q : qty)
        in.lines.push_back({dec(q), billtax::LineAmount(dec(q), dec("500.000"))});
    const billtax::SaleTotals t = billtax::SaleTotalsOf(in);
    // The literal rates 50, 2.5 and 2.5 repeat the input above and must change with it. SGST goes
    // to VatTaxAmt and CGST to addiVatTaxAmt. An acknowledgement number is stored only with an
    // IRN, and an empty ackDate becomes NULL.
    bool ok = c.exec(
        "INSERT INTO Sale (Id, YearId, InvoiceType, InvId, InvoiceNo, Date, Pmid, FromDate, ToDate, Tmid, Remark1, "
        "totalTrips, TotalTon, TotalAmt, RoyaltyRate, RoyaltyAmt, TaxableAmt, VATTaxRate, AddiVATTaxRate, CSTTaxRate, "
        "VatTaxAmt, addiVatTaxAmt, CSTTaxAmt, RoundOffAmt, BillAmt, BillAmtInWords, IRN, AckNo, SignedQRCode, AckDate, "
        "Tcs_P, Tcs_A) VALUES (?, '2425', 'Tax Invoice', ?, ?, ?, 11, ?, ?, 1, '', 3, ?, ?, 50, ?, ?, 2.5, 2.5, 0, ?, "
        "?, 0, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
        {b.id, b.id, b.number, b.date, QDate(2024, 5, 1), b.date, t.totalTon.toString(), t.totalAmt.toString(),
         t.royaltyAmt.toString(), t.taxableAmt.toString(), t.sgstAmt.toString(), t.cgstAmt.toString(),
         t.roundOff.toString(), t.billAmt.toString(), t.billAmtInWords, b.irn, b.irn.isEmpty() ? QString() : "112410012345678",
         b.qr, b.ackDate.isEmpty() ? QVariant() : QVariant(b.ackDate)});
    for (int i = 0; ok && i < 3; ++i) {
        // Bill 2 gets challans "21", "22" and "23", the same figures as the RoyaltyPass ids 2 * 10
        // + 1 to 3.
        const QString dcNo = QStringLiteral("%1%2").arg(b.id).arg(i + 1);
        // RateWithTax 577.5 is (500 + 50 royalty) x 1.05. The line and its challan share number,
        // day and item, and the challan counts as billed through InvoiceNo.
        ok = c.exec("INSERT INTO SaleIled (SaleId, Imid, Qty, Unit, RateWithTax, RateWithoutTax, Amt, RpDate, rpno, "
                    "Vat, AddiVat) VALUES (?, ?, ?, 'Ton', 577.5, 500, ?, ?, ?, 2.5, 2.5)",
                    {b.id, item[i], QString::fromLatin1(qty[i]), in.lines[size_t(i)].amount.toString(),
                     QStringLiteral("0%1-05-2024").arg(i + 2), dcNo}) &&
             c.exec("INSERT INTO RoyaltyPass (Id, srno, Date, PartyMid, Imid, dbc, YearId, InvoiceNo, NetWeightTon) "
                    "VALUES (?, ?, ?, 11, ?, 'RCHL', '2425', ?, ?)",
                    {b.id * 10 + i + 1, dcNo, QDate(2024, 5, 2 + i), item[i], b.number, QString::fromLatin1(qty[i])});
    }
    return ok;
}

inline int count(Connection& c, const QString& sql, const QVariantList& values = {})
{
    return c.scalar(sql, values).toInt();
}

} // namespace invdb
