#pragma once
// The e-invoice JSON file: an array of invoice objects in the fixed layout the
// upload side reads (keys in schema order, nested objects indented by 15
// spaces, items by 30, lines ending CR LF). Every text is escaped, so any
// name, address or item text gives valid JSON, and the file is pure ASCII:
// letters beyond ASCII are written as \u escapes, which read the same in any
// code page and in UTF-8. Numbers are exact decimals without exponents.
#include "EInvoiceDocument.h"

#include <QByteArray>

namespace einvoice {

// The text as a JSON string literal, quotes included: " \ and control
// characters escaped, every character beyond ASCII as \uXXXX (a pair of
// escapes beyond the basic plane); a broken UTF-16 half becomes \ufffd.
QByteArray JsonString(const QString& text);
// The shortest exact form: 1234.5, 12, 0, -0.4.
QByteArray JsonNumber(const Decimal& v);
// Two decimals, half away from zero: 1234.50, 0.00, -0.40.
QByteArray JsonAmount(const Decimal& v);

// One invoice object, from its "{" line to its closing line (15 spaces and
// "}"), followed by "," when another invoice follows it in the file.
QByteArray InvoiceObjectJson(const Document& doc, bool followed);
// The whole file: "[", the objects in order, "]".
QByteArray InvoiceFileJson(const std::vector<Document>& docs);

} // namespace einvoice
