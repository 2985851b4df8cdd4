#pragma once
// The kind of GST a bill charges must agree with where its party is: SGST
// and CGST for a party of the company's own state, IGST for a party of
// another state. The states come as their two-digit GST codes; where either
// is unknown, nothing is said. Plain values in, a refusal out; the loader
// (SupplyStateLoader) reads the masters.
#include "TaxTypes.h"

#include <QString>

namespace billtax {

// The GST state code a GST number begins with: its first two characters
// when they are digits, else "".
QString StateCodeOfGstNo(const QString& gstNo);
// A state code as a master keeps it: its two digits ("7" read as "07"),
// else "".
QString StateCodeOf(const QString& code);

// The kind of GST a tax type charges, as the check takes it: within the
// state (vatyn) before between states (cstyn), as the bills split it.
TaxPercents KindOfType(bool vatyn, bool cstyn);

// A party as the check names it.
struct SupplyParty {
    QString name;
    QString stateCode; // two digits; "" unknown
    QString stateName; // as the masters spell it; "" none
};

// "" when the tax kind agrees with the two states, when the tax charges no
// GST, or when either state code is unknown; otherwise why the bill may not
// be made so, naming the party's state and the kind of tax type to choose.
QString SupplyRefusal(const TaxPercents& tax, const QString& companyStateCode, const SupplyParty& party);

// The title of that refusal's message.
QString SupplyRefusalTitle();

} // namespace billtax
