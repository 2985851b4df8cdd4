/*
 * Works out the percentages a bill takes from a tax type. The sale, carting and material functions
 * share one path: ofType refuses an unknown type and sets the flags, split fills SGST and CGST or
 * else IGST, and checked turns a negative percentage into a refusal. What differs is where the
 * split comes from: the rate table, the carting type itself or the material.
 */
#include "TaxTypes.h"

#include "Rounding.h"
#include "core/routines/Numbers.h"

#include <algorithm>

namespace billtax {

namespace {

TaxPercents refused(const QString& why)
{
    TaxPercents p;
    p.refusal = why;
    return p;
}

// The flags of a known type; an unknown one is refused.
TaxPercents ofType(bool found, bool vatyn, bool cstyn)
{
    if (!found)
        return refused(QStringLiteral("Select valid Tax Type"));
    TaxPercents p;
    p.chargesGst = vatyn || cstyn;
    p.intraState = vatyn;
    return p;
}

// SGST and CGST within the state, else IGST between states, as shown.
void split(TaxPercents& p, bool vatyn, bool cstyn, const Decimal& sgstP, const Decimal& cgstP, const Decimal& igstP)
{
    // vatyn is asked first, so a type with both flags set is taxed within the state and its IGST
    // stays 0.
    if (vatyn) {
        p.sgstP = ToPercent(sgstP);
        p.cgstP = ToPercent(cgstP);
    } else if (cstyn) {
        p.igstP = ToPercent(igstP);
    }
}

// A percentage below 0 would make a negative tax or a rate above the rate with tax.
TaxPercents checked(const TaxPercents& p, const QString& whose)
{
    if (p.sgstP.isNegative() || p.cgstP.isNegative() || p.igstP.isNegative() || p.gstP.isNegative())
        return refused(QStringLiteral("%1 has a GST percentage below 0. Correct it in its master.").arg(whose));
    return p;
}

QString typeNamed(const QString& name) { return QStringLiteral("The tax type \"%1\"").arg(name); }

} // namespace

TaxPercents SaleTaxPercents(const SaleTaxType& t, const std::vector<GstRate>& rates)
{
    TaxPercents p = ofType(t.found, t.vatyn, t.cstyn);
    if (!p.ok())
        return p;
    if (t.vatyn) {
        // With stp 18 and a row of 18 split 9 and 9, SGST and CGST become 9 each and g becomes 18.
        // A type with stp 0 and no row passes with its percentages at 0, though chargesGst stays
        // true.
        const auto row =
            std::find_if(rates.begin(), rates.end(), [&](const GstRate& r) { return r.gstP == t.stp; });
        if (row != rates.end())
            split(p, true, false, row->sgstP, row->cgstP, {});
        else if (!t.stp.isZero())
            return refused(QStringLiteral("The GST rate %1 % of the tax type \"%2\" is not in the GST master. "
                                          "Add the rate there before billing with this tax type.")
                               .arg(FormatAmount(t.stp), t.name));
    } else {
        split(p, false, t.cstyn, {}, {}, t.cstp);
    }
    p.gstP = p.sgstP + p.cgstP + p.igstP;
    return checked(p, typeNamed(t.name));
}

TaxPercents CartingTaxPercents(const CartingTaxType& t)
{
    TaxPercents p = ofType(t.found, t.vatyn, t.cstyn);
    if (!p.ok())
        return p;
    split(p, t.vatyn, t.cstyn, t.sgstP, t.cgstP, t.gstP);
    p.gstP = p.sgstP + p.cgstP + p.igstP;
    return checked(p, typeNamed(t.name));
}

TaxPercents MaterialTaxPercents(const SaleTaxType& t, const Decimal& materialSgstP, const Decimal& materialCgstP,
                                const Decimal& materialGstP)
{
    TaxPercents p = ofType(t.found, t.vatyn, t.cstyn);
    if (!p.ok())
        return p;
    split(p, t.vatyn, t.cstyn, materialSgstP, materialCgstP, materialGstP);
    // g is the material's own figure, not the sum of the split; it stays 0 when the type charges
    // no GST.
    if (p.chargesGst)
        p.gstP = materialGstP;
    return checked(p, QStringLiteral("The material"));
}

Decimal HalfGstPercent(const TaxPercents& p)
{
    // A g of 18 gives 9, and 5 gives 2.5.
    return p.gstP.isZero() ? Decimal() : ToPercent(p.gstP / Decimal(2));
}

} // namespace billtax
