/*
 * Decides from plain values whether a tax type suits the states of company and party.
 * StateCodeOfGstNo and StateCodeOf bring codes to two digits, which SupplyRefusal needs because it
 * compares them as text. An empty result means no objection, including when a state is unknown.
 */
#include "SupplyState.h"

namespace billtax {

namespace {

bool twoDigits(const QString& s) { return s.size() == 2 && s.at(0).isDigit() && s.at(1).isDigit(); }

// "24-GUJARAT", or the code alone when the state has no name.
QString stateText(const SupplyParty& p)
{
    const QString name = p.stateName.trimmed();
    // A name that already begins with the code is used as it is, so the code is not shown twice.
    if (name.isEmpty() || name.startsWith(p.stateCode))
        return name.isEmpty() ? p.stateCode : name;
    return p.stateCode + QLatin1Char('-') + name;
}

} // namespace

QString StateCodeOfGstNo(const QString& gstNo)
{
    const QString head = gstNo.trimmed().left(2);
    return twoDigits(head) ? head : QString();
}

QString StateCodeOf(const QString& code)
{
    const QString c = code.trimmed();
    if (twoDigits(c))
        return c;
    if (c.size() == 1 && c.at(0).isDigit())
        return QLatin1Char('0') + c;
    return QString();
}

TaxPercents KindOfType(bool vatyn, bool cstyn)
{
    TaxPercents p;
    // Only the kind is set here; no percentages are filled in. With both flags on, the type counts
    // as within the state.
    p.chargesGst = vatyn || cstyn;
    p.intraState = vatyn;
    return p;
}

QString SupplyRefusal(const TaxPercents& tax, const QString& companyStateCode, const SupplyParty& party)
{
    if (!tax.chargesGst || companyStateCode.isEmpty() || party.stateCode.isEmpty())
        return QString();
    const bool sameState = companyStateCode == party.stateCode;
    // One comparison covers both agreeing cases. Company 24 and party 24 with an IGST type give
    // true against false, so the first message follows.
    if (sameState == tax.intraState)
        return QString();
    if (sameState)
        return QStringLiteral("%1 is of the state %2, the company's own: its bill takes SGST and CGST. "
                              "Select a tax type with SGST and CGST.")
            .arg(party.name.trimmed(), stateText(party));
    return QStringLiteral("%1 is of the state %2, not of the company's state %3: its bill takes IGST. "
                          "Select an IGST tax type.")
        .arg(party.name.trimmed(), stateText(party), companyStateCode);
}

QString SupplyRefusalTitle() { return QStringLiteral("Invalid Tax Type"); }

} // namespace billtax
