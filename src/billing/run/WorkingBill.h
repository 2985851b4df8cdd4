#pragma once
// The last bill a run made, as the generation windows show it in their
// working area: its lines (material code, unit, tons, rate with tax, basic
// price, amount, the three percentages) and its totals with the GST
// summary by rate. Shown only: the bills' values never come from it.
#include "billing/tax/SummaryBill.h"
#include "core/routines/Decimal.h"

#include <QString>
#include <vector>

namespace billrun {

struct WorkingLine {
    QString item; // the material's code
    QString unit; // the rate unit
    Decimal qty, rateWithTax, basic, amount;
    Decimal sgstP, cgstP, igstP;
};

struct WorkingBill {
    std::vector<WorkingLine> lines;
    billtax::SummaryTotals totals;
    bool intraState = false; // the GST summary shows SGST and CGST, else IGST
};

} // namespace billrun
