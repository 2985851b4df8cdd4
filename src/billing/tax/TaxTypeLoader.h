#pragma once
// Reads the tax type masters for the bill arithmetic: a tax type by its name
// (compared without regard to case) or by its code, and the GST rates. Every
// value is bound. A missing row is no failure: the type comes back with
// found = false. False only when a query fails (the connection holds the error).
#include "TaxTypes.h"

class Connection;

namespace billtax {

// A material bill's tax type with the GST rates it is split by.
struct SaleTaxRows {
    SaleTaxType type;
    std::vector<GstRate> rates; // GstTax in SrNo order
    TaxPercents percents() const { return SaleTaxPercents(type, rates); }
};

bool LoadSaleTaxType(Connection& cn, const QString& name, SaleTaxType* out);
bool LoadSaleTaxTypeByCode(Connection& cn, int type, SaleTaxType* out);
// The type by name and the rates.
bool LoadSaleTaxRows(Connection& cn, const QString& name, SaleTaxRows* out);

bool LoadCartingTaxType(Connection& cn, const QString& name, CartingTaxType* out);

} // namespace billtax
