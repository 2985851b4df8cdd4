#pragma once
// The figures of a bill's e-invoice data: each item group's share of the
// taxable value (royalty and other charges spread over the groups in
// proportion to their amounts), its unit price and GST, and the bill's
// other charges and invoice value in whole rupees.
#include "core/routines/Decimal.h"

#include <QString>
#include <vector>

namespace billtax {

// The stored bill figures the items are valued from.
struct EInvoiceBill {
    Decimal taxableAmt; // TaxableAmt
    Decimal totalAmt;   // TotalAmt
    Decimal igstAmt;    // CSTTaxAmt: above 0 makes every item's GST IGST
    Decimal tcsAmt;     // TCS_A
    Decimal billAmt;    // BillAmt
};

// One item group: the summed quantity and amount of its lines, its GST %.
struct EInvoiceGroup {
    Decimal qty;
    Decimal amount;
    Decimal gstP;
};

struct EInvoiceItem {
    Decimal share;      // amount x taxable / total, kept to six decimals
    Decimal tax;        // GST % x share / 100, kept to six decimals
    Decimal qty;        // three decimals, half away from zero
    Decimal unitPrice;  // share / qty in paise (half away), then to 2 half even
    Decimal assAmt;     // share to 2 decimals, half even ("TotAmt" and "AssAmt")
    Decimal gstRt;      // GST % to 2 decimals, half even
    Decimal igstAmt;    // tax to 2 decimals between states, else 0
    Decimal cgstAmt;    // half the tax to 2 decimals within the state, else 0
    Decimal sgstAmt;    // the same as cgstAmt
    Decimal totItemVal; // tax + share, rounded once to 2 decimals
};

struct EInvoiceFigures {
    QString refusal; // a divisor was 0: no items are valued
    std::vector<EInvoiceItem> items;
    Decimal othChrg;   // TCS in whole rupees, half even
    Decimal totInvVal; // bill amount in whole rupees, half even
    bool ok() const { return refusal.isEmpty(); }
};

// Refused when the bill has items but its total amount is 0, or an item's
// quantity is 0: its share or unit price cannot be worked out.
EInvoiceFigures EInvoiceFiguresOf(const EInvoiceBill& bill, const std::vector<EInvoiceGroup>& groups);

} // namespace billtax
