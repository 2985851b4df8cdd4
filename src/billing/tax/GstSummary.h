#pragma once
// The GST summary of a bill: the other charges are spread over the items in
// proportion to their amounts, and every GST rate of the master (GstTax, in
// SrNo order) gets one summary row, matched by an item or not. The bill
// windows take the item rows from their item grid and show the result in
// their tax grid and tax boxes.
#include "core/routines/Decimal.h"

#include <QStringList>
#include <vector>

class Connection;

struct GstRate {
    Decimal sgstP; // Tax_P
    Decimal cgstP; // Tax_P1
    Decimal gstP;  // GST_P
};

// One item of the bill: its amount and its three percents.
struct GstItem {
    Decimal amount;
    Decimal sgstP;
    Decimal cgstP;
    Decimal igstP;
};

struct GstSummaryRow {
    GstRate rate;
    bool matched = false; // an item carries this rate
    Decimal taxable;      // sum of the items' taxable shares
    Decimal sgstA, cgstA, igstA;
    // The seven cells of the tax grid: taxable amount, SGST %, SGST amount,
    // CGST %, CGST amount, IGST %, IGST amount, formatted "######0.00";
    // cells nothing was written to are "".
    QStringList cells(bool intraState) const;
};

struct GstSummary {
    std::vector<GstSummaryRow> rows;
    // The bill's tax boxes, kept to paise as the boxes show them.
    Decimal sgst, cgst, igst;
};

// totalAmount is the total of the item amounts, taxable that total plus the
// other charges. Nothing but zero totals when totalAmount is 0 or less. Each
// running total is kept rounded to paise (half away from zero) after every
// addition, as the grid and boxes hold them; the rates compare as decimals.
GstSummary ComputeGstSummary(const std::vector<GstRate>& rates, const std::vector<GstItem>& items,
                             bool intraState, const Decimal& totalAmount, const Decimal& taxable);

// The rates of GstTax in SrNo order; false when the query fails.
bool LoadGstRates(Connection& cn, std::vector<GstRate>* out);

// Both at once on the connection (CnYear when null); false when the rates
// cannot be read (the connection holds the error).
bool CalcGstSummary(const std::vector<GstItem>& items, bool intraState, const Decimal& totalAmount,
                    const Decimal& taxable, GstSummary* out, Connection* cn = nullptr);
