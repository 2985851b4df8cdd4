#pragma once
// The forms of what the e-invoice system returns for a registered document,
// as a result workbook row carries them: the IRN (64 hexadecimal characters),
// the acknowledgement number (15 digits), the acknowledgement date, and the
// signed QR text (a signed token: three base64url parts, the first a JSON
// header). A row whose value has another form is refused with the reason
// RowFault gives; nothing of it is stored. No widgets.
#include <QDateTime>
#include <QString>

namespace xlsx {
struct CellValue;
struct SheetValues;
} // namespace xlsx

namespace einvoice {

constexpr int kIrnLength = 64;
constexpr int kAckNoDigits = 15;
constexpr int kSignedQrMaxLength = 4096;
constexpr int kDocNoMaxLength = 16; // the document number the system takes

bool IsIrn(const QString& s);
bool IsAckNo(const QString& s);
bool IsSignedQr(const QString& s);

// A date cell, a spreadsheet day number, or a text in one of the forms the
// e-invoice side writes ("31/05/2024 14:05:00", "2024-05-31 14:05:00", ...).
// Invalid for anything else.
QDateTime ResultDate(const xlsx::CellValue& v, const xlsx::SheetValues& sheet);

// A cell as text: a whole number without its decimals ("12", not "12.0").
QString ResultText(const xlsx::CellValue& v);

// One row's values as read, each "given" when its column exists.
struct ResultRow {
    QString doc;
    QDateTime docDate;
    QString irn;
    bool ackNoGiven = false;
    QString ackNo;
    bool ackDateGiven = false;
    QDateTime ackDate;
    bool qrGiven = false;
    QString qr;
};

// Why the row cannot be stored as it is; empty when its values have the
// system's forms.
QString RowFault(const ResultRow& r);

// A value as a message names it: at most 40 characters.
QString Named(const QString& s);

} // namespace einvoice
