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
// than the bill's size S, each starting at x and kept short of `right`
// (page positions), in smaller type when it is long; a term on the row of
// the signatory (its line from signTop, its text from signLeft) ends short
// of it.
void drawTerms(DrawTarget& page, double x, double top, const QStringList& terms, double S, double right,
               double signTop, double signLeft);

} // namespace invoices
