#pragma once
// From a sales bill and its masters to one e-invoice document. The loader
// (the e-invoice window) reads the rows into the plain source structs below;
// the item figures come from the bill arithmetic (billtax::EInvoiceFiguresOf),
// and the seller's and buyer's data are tested as the findings file lists
// them.
#include "EInvoiceChecks.h"
#include "EInvoiceDocument.h"
#include "core/CompanyIdentity.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace einvoice {

// The seller: the company values of the login state, the Phone and Email of
// its CompanyMast row and the StateNo of its State in StateMast (each "" when
// the row is missing).
// The company's identity (gstNo, name, add1, add2, loc, pin, state read),
// with its CompanyMast phone, e-mail and state code.
struct SellerSource : CompanyIdentity {
    QString phone, email, stateCode;
};

// The bill's PartyMaster row.
struct PartySource {
    QString gstin, name, stateNo, add1, add2, city, pinCode, phoneNo, email, stateName;
};

// One item group of the bill's lines (material, HSN, unit, GST %, rate
// without tax): its ItemMaster name, HSN code and GST %, the lines' unit ("" when
// null) and the summed quantity and amount.
struct ItemGroupSource {
    QString name, hsnCode, unit;
    Decimal qty, amount, gstP;
    Decimal rate; // the lines' rate without tax (one of the group's keys)
    // A line of the older column set carries its own tax rates (SGST, CGST,
    // IGST %), which its item row of the spreadsheet takes.
    bool ownRates = false;
    Decimal sgstP{}, cgstP{}, igstP{};
};

// The Sale row with its party and item groups. Figures are the numeric values
// of the columns (a null column is 0).
struct BillSource {
    QString invoiceNo;
    QDate date;
    Decimal taxableAmt;  // TaxableAmt
    Decimal totalAmt;    // TotalAmt
    Decimal igstAmt;     // CSTTaxAmt
    Decimal cgstAmt;     // addiVatTaxAmt
    Decimal sgstAmt;     // VatTaxAmt
    Decimal tcsAmt;      // TCS_A
    Decimal roundOffAmt; // RoundOffAmt
    Decimal billAmt;     // BillAmt
    Decimal sgstP, cgstP, igstP; // VATTaxRate, AddiVATTaxRate, CSTTaxRate
    std::optional<PartySource> party; // nullopt: the party row is missing
    std::vector<ItemGroupSource> groups;
    QString transport, vehicleNo; // older column set only
};

struct MappedBill {
    Document doc;
    std::vector<Finding> findings; // the seller's and buyer's data, in the findings file's order
    QString refusal;               // the items could not be valued (a divisor was 0)
};

MappedBill MapBill(const SellerSource& seller, const BillSource& bill);

// The digits of a phone number, the blanks, dashes, brackets and signs
// between them left out ("02752-240111" gives 02752240111).
QString PhoneDigits(const QString& phone);

// The numeric value of a text as the bills take it: blanks anywhere are
// skipped, then the leading number ("380 001" gives 380001; letters give 0).
Decimal NumericValue(const QString& text);

} // namespace einvoice
