#pragma once
// The texts of an invoice as the e-invoice system takes them: no double
// quote or backslash in any text (its schema's text pattern refuses both),
// and units written as its unit codes.
#include "EInvoiceChecks.h"
#include "EInvoiceDocument.h"

#include <vector>

namespace einvoice {

// Takes every double quote and backslash out of the document's texts; one
// finding per text that held any, naming the text as stored and as written.
// The document number is left as it is: it must match the bill's number,
// and a number the system refuses keeps its bill out of the file.
std::vector<Finding> StripRefusedCharacters(Document& doc);

// The unit code of a unit as the lines store it, letter case, outer blanks,
// double quotes and backslashes ignored ("Ton" and " ton " give TON); ""
// when it names no code.
QString UnitCodeOf(const QString& unit);

} // namespace einvoice
