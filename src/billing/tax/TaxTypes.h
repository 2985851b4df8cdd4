#pragma once
// Tax types and the percentages a bill takes from them. The rows come in as
// plain values (TaxTypeLoader reads them); nothing here touches a database.
#include "GstSummary.h"
#include "core/routines/Decimal.h"

#include <QString>
#include <vector>

namespace billtax {

// A tax type of material bills, as GstType holds it.
struct SaleTaxType {
    bool found = false; // false: no tax type of that name or code
    int type = 0;       // Type, stored in Sale.Tmid
    QString name;       // Tname
    Decimal stp;        // GST percentage within the state, split by GstTax
    Decimal cstp;       // IGST percentage
    bool vatyn = false; // within the state: SGST and CGST
    bool cstyn = false; // between states: IGST
};

// A tax type of carting bills, as GstTypeC holds it: it carries its own split.
struct CartingTaxType {
    bool found = false;
    int type = 0;
    QString name;
    bool vatyn = false; // SGST and CGST apply
    bool cstyn = false; // IGST applies
    Decimal gstP, sgstP, cgstP;
    QString hsnCode;
};

// What a bill takes from its tax type. The percentages are those the bill
// shows and stores (two decimals); gstP is g, the whole GST percentage taken
// out of a rate with tax.
struct TaxPercents {
    QString refusal; // empty: a bill may be written with these percentages
    Decimal sgstP, cgstP, igstP;
    Decimal gstP;
    bool chargesGst = false; // vatyn or cstyn
    bool intraState = false; // vatyn: the GST summary matches lines by SGST
    bool ok() const { return refusal.isEmpty(); }
};

// Sales bills: within the state the GstTax row whose GST_P is the type's stp
// (the first in SrNo order) gives SGST and CGST, g their sum; between states
// IGST is Cstp and g the same; otherwise nothing and no GST. Refused: an
// unknown type, a percentage below 0, and a type within the state whose
// non-zero stp has no GstTax row (its GST would silently be nothing).
TaxPercents SaleTaxPercents(const SaleTaxType& t, const std::vector<GstRate>& rates);

// Carting bills: SGST_P and CGST_P of the type within the state, GST_P as
// IGST between states. Refused: an unknown type, a percentage below 0.
TaxPercents CartingTaxPercents(const CartingTaxType& t);

// Lines billed at their material's own split (cash bills): SGST and CGST of
// the material within the state, its GST_P as IGST between states; g is the
// material's GST_P whenever the type charges GST.
TaxPercents MaterialTaxPercents(const SaleTaxType& t, const Decimal& materialSgstP, const Decimal& materialCgstP,
                                const Decimal& materialGstP);

// Vat and AddiVat of a sales bill line: half of g, two decimals; 0 when g
// is 0. Half of the IGST percentage too for a type between states.
Decimal HalfGstPercent(const TaxPercents& p);

} // namespace billtax
