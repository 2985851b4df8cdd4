#pragma once
// One carting sales bill as its layout prints it, whatever it was read from:
// the bill row with its tax summary by rate, the party (none when the party
// row is missing), the tax type, its lines, and the terms.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace invoices {

struct CartingParty {
    QString name, add1, add2, add3, state, stateNo, gstNo, panNo;
};

struct CartingLine {
    QString item, site;
    Decimal trips, qty;
    std::optional<QString> ratePer; // the unit code; none when the column is null
    Decimal rate, rateWithTax, amount;
    Decimal sgstP, cgstP, igstP;
};

// A slot of the tax summary: the taxable value, the SGST (or IGST) rate and
// amount, the CGST rate and amount.
struct CartingTaxSlot {
    Decimal taxable, rate, amount, cgstRate, cgstAmount;
};

struct CartingBillRecord {
    QString invoiceNo;
    QDate date, fromDate, toDate;
    QString place;
    std::optional<CartingParty> party;
    // The tax type: found or not, its name, intra-state (SGST and CGST) or
    // not (IGST), and its HSN code.
    bool taxTypeFound = false;
    QString taxTypeName, hsnCode;
    bool intraState = true;
    Decimal bamt, otherAmt;
    QString otherDesc;
    Decimal igstAmt, sgstAmt, cgstAmt, roundOff, amount;
    std::array<CartingTaxSlot, 4> taxSlots;
    std::vector<CartingLine> lines;
    QStringList terms;
};

// The lines summed per unit code, rate, material, rate with tax and tax
// rates, in the order of the material names (the bill printed with the
// material name only).
std::vector<CartingLine> linesByMaterial(const std::vector<CartingLine>& lines);

} // namespace invoices
