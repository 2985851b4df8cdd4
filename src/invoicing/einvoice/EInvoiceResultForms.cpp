/*
 * Judges the values of one result row by their form, without a database. ResultText and ResultDate
 * turn cells into text and dates; RowFault then takes the filled row through its checks in a fixed
 * order, using IsIrn, IsAckNo and IsSignedQr, and returns the first reason that applies. A row
 * with several faults therefore reports one, and an empty reason means the row passed.
 */
#include "EInvoiceResultForms.h"

#include "platform/xlsx/XlsxReader.h"

#include <QJsonDocument>

namespace einvoice {

namespace {

bool isBase64UrlPart(QStringView p)
{
    // Padding is optional in base64url, so trailing "=" go first: "QUI=" is judged as "QUI", "=="
    // becomes empty and fails.
    while (p.endsWith(u'='))
        p.chop(1);
    if (p.isEmpty())
        return false;
    for (QChar c : p) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_'))
            return false;
    }
    return true;
}

} // namespace

bool IsIrn(const QString& s)
{
    if (s.size() != kIrnLength)
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

bool IsAckNo(const QString& s)
{
    if (s.size() != kAckNoDigits)
        return false;
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

bool IsSignedQr(const QString& s)
{
    if (s.size() > kSignedQrMaxLength)
        return false;
    const QList<QStringView> parts = QStringView(s).split(u'.');
    if (parts.size() != 3)
        return false;
    for (QStringView p : parts)
        if (!isBase64UrlPart(p))
            return false;
    // The header alone is decoded. The other two parts are checked for their alphabet, and the
    // signature is not verified.
    const QByteArray header = QByteArray::fromBase64(parts[0].toLatin1(), QByteArray::Base64UrlEncoding);
    return QJsonDocument::fromJson(header).isObject();
}

QString ResultText(const xlsx::CellValue& v)
{
    // A 15-digit Ack No lies below 2^53, so a double holds it exactly and its digits survive.
    if (v.kind == xlsx::CellValue::Number && v.number == qint64(v.number))
        return QString::number(qint64(v.number));
    return v.text.trimmed();
}

QDateTime ResultDate(const xlsx::CellValue& v, const xlsx::SheetValues& sheet)
{
    if (v.kind == xlsx::CellValue::DateTime)
        return v.dateTime;
    if (v.kind == xlsx::CellValue::Number)
        return sheet.dateOf(v.number);
    const QString t = v.text.trimmed();
    // The day comes before the month in the slashed forms: "05/06/2024" is 5 June, at midnight
    // since it has no time.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "dd-MM-yyyy HH:mm:ss", "dd/MM/yyyy HH:mm:ss",
                          "dd-MM-yyyy hh:mm:ss AP", "dd/MM/yyyy hh:mm:ss AP", "dd/MM/yyyy hh:mm:ss ap",
                          "dd-MM-yyyy hh:mm:ss ap", "yyyy-MM-dd", "dd-MM-yyyy", "dd/MM/yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

QString RowFault(const ResultRow& r)
{
    if (r.doc.isEmpty())
        return QStringLiteral("it has no document number");
    if (r.doc.size() > kDocNoMaxLength)
        return QStringLiteral("its document number is longer than %1 characters").arg(kDocNoMaxLength);
    // The e-invoice system's document numbers: letters, digits, "/" and "-".
    for (QChar c : r.doc) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '/' || u == '-'))
            return QStringLiteral("its document number holds a character other than letters, digits, / and -");
    }
    if (!r.docDate.isValid())
        return QStringLiteral("its document date is no date");
    if (!IsIrn(r.irn))
        return QStringLiteral("its IRN is not %1 hexadecimal characters").arg(kIrnLength);
    // An existing column must be filled: an empty cell has 0 digits, not 15, and faults the row.
    if (r.ackNoGiven && !IsAckNo(r.ackNo))
        return QStringLiteral("its Ack No is not a number of %1 digits").arg(kAckNoDigits);
    if (r.ackDateGiven && !r.ackDate.isValid())
        return QStringLiteral("its Ack Date is no date");
    // Compared by day, because a document date without a time reads as midnight.
    if (r.ackDateGiven && r.ackDate.date() < r.docDate.date())
        return QStringLiteral("its Ack Date is before its document date");
    if (r.qrGiven && !IsSignedQr(r.qr))
        return QStringLiteral("its signed QR text is no signed token (three base64url parts, at most %1 characters)")
            .arg(kSignedQrMaxLength);
    return {};
}

QString Named(const QString& s)
{
    const QString t = s.simplified();
    // 41 characters become 37 plus "...", which is 40 again.
    return t.size() <= 40 ? t : t.left(37) + QStringLiteral("...");
}

} // namespace einvoice
