#pragma once
// What the bill layouts of the older documents share: the copy label's text
// and the terms under "Terms & Conditions :".
#include "InvoiceOptions.h"

#include <QStringList>

class DrawTarget;

namespace invoices {

// "Orignal", "Duplicate", or the label with two boxes to tick.
QString copyLabelText(CopyLabel copy);

// The terms one under the other, 200 twips apart, in Arial a point smaller
// than the bill's size S, each starting at x.
void drawTerms(DrawTarget& page, double x, double top, const QStringList& terms, double S);

} // namespace invoices
