#pragma once
// The rules the e-invoice system applies to an invoice of schema 1.1 before it
// registers it: required fields, lengths, patterns and code lists of each
// field, and the value rules (item taxes against their rate, item values
// against the bill's totals, the invoice value against its parts). Each
// broken rule is one finding, worded for the findings file.
#include "EInvoiceDocument.h"

#include <QStringList>
#include <vector>

namespace einvoice {

struct Finding {
    QStringList fields; // the document fields it names ("SellerDtls.Pin", "ItemList.1.HsnCd")
    QString text;       // its line, without the bill's number
    bool leftOut = false; // the invoice's values disagree: the system would refuse it
};

// Every rule the document breaks, fields first (in the file's order), then
// the value rules.
std::vector<Finding> CheckDocument(const Document& doc);

// The values lie within a rupee of each other: the tolerance the e-invoice
// system allows between a figure and the sum or product it must equal.
bool WithinTolerance(const Decimal& a, const Decimal& b);

// 15 characters: a state code, ten of a PAN, an entity character and a check
// character that matches the other fourteen.
bool IsValidGstin(const QString& gstin);
// A state code of the e-invoice system: 1 to 38 or 97, one or two digits.
bool IsStateCode(const QString& code);
// A unit quantity code of the e-invoice system ("TON", "MTS", "CBM" ...).
bool IsUnitCode(const QString& unit);
// A GST rate the e-invoice system takes (0, 0.1, 0.25, 1, 1.5, 3, 5, 6, 7.5,
// 12, 18, 28, 40).
bool IsGstRate(const Decimal& rate);
// A document number it takes: 1 to 16 letters, digits, "/" and "-", not
// beginning with 0, "/" or "-".
bool IsDocumentNumber(const QString& no);

} // namespace einvoice
