/*
 * Builds invoice records and print options in memory, with no database behind them. bill() takes a
 * BillShape, fills head and lines, hands the same quantities, amounts and rates to
 * billtax::SaleTotalsOf and copies the result into the record, so the printed totals follow the
 * program's own arithmetic. options() puts company() under a chosen form. longBill() and
 * longOptions() start from these defaults and overwrite texts, so a change to bill() or company()
 * reaches them too.
 */
#pragma once
// Bills as the tax invoice prints them, made in the test: a party in the
// company's state, lines of 10.000 t of 20 MM at 500.00, GST 2.5 % + 2.5 %,
// royalty 50 per ton, figures from the bill arithmetic; the company heading
// with a phone line; three terms.
#include "billing/tax/SaleBill.h"
#include "core/routines/Words.h"
#include "invoicing/bills/InvoiceOptions.h"
#include "invoicing/bills/InvoiceRecord.h"

#include <QString>

namespace invfix {

inline Decimal dec(const char* s) { return Decimal::fromText(QString::fromUtf8(s)); }

// A signed QR text of about the length the portal signs (a JSON web token
// of some 900 characters); a shorter one for a QR picture that fits beside
// the invoice's head.
inline QString signedQr(int length = 900)
{
    // The result has exactly `length` characters from 4 upwards: for 900 the text is grown to at
    // least 896, cut to 896 and given the four of ".sig". For a length shorter than this head the
    // loop does not run and the head itself is cut.
    QString s = QStringLiteral("eyJhbGciOiJSUzI1NiIsImtpZCI6IjQ0NDQwNUM3ODFFNDgyNTA3MkIzNENBNEY4QkRDNjA2Qzg2QjU3MjAifQ.");
    // The pieces are numbers in base 36, varied along the text yet the same on each call: i = 0
    // adds "0", i = 1 adds 7919 as "63z".
    for (int i = 0; s.size() < length - 4; ++i)
        s += QString::number(i * 7919 % 10007, 36);
    return s.left(length - 4) + QStringLiteral(".sig");
}
// The longest signed QR text whose picture stands beside the default head.
constexpr int kQrBesideHead = 400;

inline invoices::InvoiceCompany company()
{
    invoices::InvoiceCompany c;
    c.name = QStringLiteral("TEST STONE CRUSHER");
    c.add1 = QStringLiteral("NH 48");
    c.add2 = QStringLiteral("KAMREJ");
    c.add3 = QStringLiteral("SURAT");
    c.phoneLine = QStringLiteral("Phone No.: 9800000000");
    c.businessDetails = QStringLiteral("Manufacturers of Metal and Grit");
    c.gstNo = QStringLiteral("24AAAAA0000A1Z5");
    c.panNo = QStringLiteral("AAAAA0000A");
    c.remark1 = QStringLiteral("Interest at 18% after due date");
    c.remark2 = QStringLiteral("Goods once sold will not be taken back");
    c.remark3 = QStringLiteral("E. & O.E.");
    return c;
}

// The rates are texts so that dec() turns them into Decimal without passing through floating
// point. qrLength has no effect when irn is false, as the QR text is set together with the IRN.
struct BillShape {
    int lines = 3;
    bool irn = true;
    int qrLength = 900;
    bool interState = false;
    const char* gstP = "5";
    const char* royalty = "50";
    const char* tcsP = "0";
    QString number = QStringLiteral("00012");
};

inline invoices::InvoiceRecord bill(const BillShape& desc = {})
{
    using namespace invoices;
    InvoiceRecord b;
    b.id = 7;
    b.invoiceNo = desc.number;
    b.date = QDate(2024, 5, 31);
    b.fromDate = QDate(2024, 5, 1);
    b.toDate = QDate(2024, 5, 31);
    if (desc.irn) {
        b.irn = QStringLiteral("a5c8f1e2d3b4c5d6e7f8091a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e");
        b.ackNo = QStringLiteral("112410012345678");
        b.ackDate = QStringLiteral("31-05-2024 14:05:00");
        b.signedQrCode = signedQr(desc.qrLength);
    }
    b.party = InvoiceParty{QStringLiteral("SHREE BUILDERS"), QStringLiteral("12 MARKET ROAD"), QString(),
                           QStringLiteral("SURAT"), QStringLiteral("24BBBBB1111B1Z5"), QStringLiteral("Gujarat"),
                           QStringLiteral("24"), QStringLiteral("BBBBB1111B")};
    billtax::SaleTotalsInput in;
    const Decimal g = dec(desc.gstP);
    // gstP is the whole rate: 5 becomes 2.5 SGST and 2.5 CGST inside the state, or stays 5 as
    // IGST. The rates not assigned below keep their initial value.
    const Decimal half = g / Decimal::fromInt(2);
    if (desc.interState)
        in.igstP = g;
    else
        in.sgstP = in.cgstP = half;
    in.royaltyRate = dec(desc.royalty);
    in.tcsP = dec(desc.tcsP);
    for (int i = 1; i <= desc.lines; ++i) {
        InvoiceLine l;
        l.dcDate = QStringLiteral("%1-05-2024").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        l.dcNo = QStringLiteral("DC%1").arg(i, 3, 10, QLatin1Char('0'));
        l.item = QStringLiteral("20 MM");
        l.hsnCode = QStringLiteral("25171010");
        l.qty = dec("10.000");
        l.unit = QStringLiteral("Ton");
        l.rateWithoutTax = dec("500.00");
        // This is 10.000 x 500.00 written out. Nothing here multiplies, so quantity, rate and
        // amount have to be changed together.
        l.amount = dec("5000.00");
        b.lines.push_back(l);
        in.lines.push_back({l.qty, l.amount});
    }
    // The totals need the lines the loop has collected, so this call comes after it. Below, rates
    // are copied from the input and amounts from the result.
    const billtax::SaleTotals t = billtax::SaleTotalsOf(in);
    b.totalTon = t.totalTon;
    b.totalAmt = t.totalAmt;
    b.royaltyRate = in.royaltyRate;
    b.royaltyAmt = t.royaltyAmt;
    b.taxableAmt = t.taxableAmt;
    b.sgstRate = in.sgstP;
    b.sgstAmt = t.sgstAmt;
    b.cgstRate = in.cgstP;
    b.cgstAmt = t.cgstAmt;
    b.igstRate = in.igstP;
    b.igstAmt = t.igstAmt;
    b.tcsRate = in.tcsP;
    b.tcsAmt = t.tcsAmt;
    b.roundOff = t.roundOff;
    b.billAmt = t.billAmt;
    b.billAmtInWords = t.billAmtInWords;
    // A bill without lines gets no material row either, so both lists are empty together.
    if (desc.lines > 0)
        b.materials.push_back({QStringLiteral("20 MM"), t.totalTon, QStringLiteral("Ton")});
    b.terms = QStringList{QStringLiteral("1. Payment within 15 days."), QStringLiteral("2. Subject to Surat Jurisdiction."),
                          QStringLiteral("3. Goods at buyer's risk after loading.")};
    return b;
}

inline invoices::InvoiceOptions options(invoices::InvoiceForm form = invoices::InvoiceForm::Dialog)
{
    invoices::InvoiceOptions o;
    o.form = form;
    o.company = company();
    return o;
}

// A bill of long texts as clerks type them.
inline invoices::InvoiceRecord longBill()
{
    // Three lines are asked for because the loop below indexes lines and items from 0 to 2.
    invoices::InvoiceRecord b = bill({.lines = 3, .number = QStringLiteral("QSC/24-25/00012")});
    b.party->name = QStringLiteral("SHREE GANESH INFRASTRUCTURE AND ROAD CONSTRUCTION COMPANY PVT LTD");
    // The three address lines and the state name are 40 characters each, two of the address lines
    // stopping in the middle of a word.
    b.party->add1 = QStringLiteral("PLOT 12-14, GIDC INDUSTRIAL ESTATE PHASE");
    b.party->add2 = QStringLiteral("NEAR OLD RAILWAY CROSSING, KAMREJ ROAD N");
    b.party->add3 = QStringLiteral("TALUKA KAMREJ, DISTRICT SURAT 394185 GUJ");
    b.party->stateName = QStringLiteral("Dadra and Nagar Haveli and Daman and Diu");
    b.party->stateNo = QStringLiteral("26");
    const QStringList items{QStringLiteral("AGGREGATE"), QStringLiteral("AGGREGATE 40 MM WASHED AND GRADED METAL"),
                            QStringLiteral("CRUSHED SAND (M-SAND) PLASTER GRADE")};
    // bill() has already put in one "20 MM" row, which would otherwise stand before the three new
    // ones.
    b.materials.clear();
    for (int i = 0; i < 3; ++i) {
        b.lines[i].item = items[i];
        // Only the quantity shown changes; amounts and totals stay those bill() worked out from
        // 10.000 t a line.
        b.lines[i].qty = dec("81.160");
        b.materials.push_back({items[i], dec("81.160"), QStringLiteral("Ton")});
    }
    b.terms << QStringLiteral("4. Any dispute about the quantity or the quality of the material is to be raised "
                              "in writing within three days of delivery at the site.");
    return b;
}

inline invoices::InvoiceOptions longOptions()
{
    invoices::InvoiceOptions o = options();
    o.company.remark2 =
        QStringLiteral("Bank : State Bank of India, Kamrej Branch, A/c No. 30123456789012, IFSC SBIN0001234");
    o.company.businessDetails =
        QStringLiteral("Manufacturers of Metal, Grit, Crushed Sand and Stone Aggregates of every size for roads and "
                       "buildings");
    return o;
}

} // namespace invfix
