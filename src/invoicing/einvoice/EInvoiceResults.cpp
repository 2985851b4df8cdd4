#include "EInvoiceResults.h"

#include "Connection.h"
#include "EInvoiceMapper.h"
#include "xlsx/XlsxReader.h"

#include <QSqlQuery>

namespace einvoice {

namespace {

struct Columns {
    int irn = -1, ack = -1, doc = -1, ackNo = -1, ackDate = -1, sign = -1;
};

int headingColumn(const xlsx::SheetValues& s, int row, const char* start)
{
    const QString want = QLatin1String(start);
    for (int c = 0; c < 16; ++c)
        if (s.at(row, c).text.toUpper().startsWith(want))
            return c;
    return -1;
}

// A cell as text: a whole number without its decimals ("12", not "12.0").
QString cellText(const xlsx::CellValue& v)
{
    if (v.kind == xlsx::CellValue::Number && v.number == qint64(v.number))
        return QString::number(qint64(v.number));
    return v.text.trimmed();
}

// The acknowledgement date: a date cell, a spreadsheet day number, or a text
// in one of the forms the portal writes. Invalid for anything else.
QDateTime ackDateOf(const xlsx::CellValue& v)
{
    if (v.kind == xlsx::CellValue::DateTime)
        return v.dateTime;
    if (v.kind == xlsx::CellValue::Number) {
        if (v.number < 1)
            return {};
        const qint64 secs = qint64(v.number * 86400.0 + 0.5);
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(secs);
    }
    const QString t = v.text.trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "dd-MM-yyyy HH:mm:ss", "dd/MM/yyyy HH:mm:ss",
                          "dd-MM-yyyy hh:mm:ss AP", "dd/MM/yyyy hh:mm:ss AP", "yyyy-MM-dd", "dd-MM-yyyy", "dd/MM/yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

QString RebuiltDocumentNumber(const QString& doc, const QString& newest)
{
    if (newest.isEmpty())
        return {};
    const qsizetype slash = newest.indexOf(QLatin1Char('/'));
    const qsizetype width = slash < 0 ? newest.size() : slash;
    QString number = doc;
    if (number.size() < width)
        number = QString(width - number.size(), QLatin1Char('0')) + number;
    if (slash >= 0)
        number += newest.mid(slash);
    return number;
}

ImportOutcome ImportResultFile(Connection& cn, const QString& yearCode, const QString& path)
{
    xlsx::SheetValues sheet;
    QString why;
    if (!xlsx::ReadFirstSheet(path, &sheet, &why)) {
        ImportOutcome o;
        o.refusal = why;
        return o;
    }
    return ImportResults(cn, yearCode, sheet);
}

ImportOutcome ImportResults(Connection& cn, const QString& yearCode, const xlsx::SheetValues& s)
{
    ImportOutcome o;
    int last = -1;
    for (int r = s.rows - 1; r >= 0 && last < 0; --r)
        if (!s.at(r, 0).isEmpty())
            last = r;
    int header = -1;
    for (int r = 0; r <= last && header < 0; ++r)
        if (headingColumn(s, r, "IRN") >= 0)
            header = r;
    if (header < 0) {
        o.refusal = QStringLiteral("The workbook has no heading row (no column headed IRN): nothing was imported.");
        return o;
    }
    Columns c;
    c.irn = headingColumn(s, header, "IRN");
    c.ack = headingColumn(s, header, "ACK");
    c.doc = headingColumn(s, header, "DOC");
    c.ackNo = headingColumn(s, header, "ACK NO");
    c.ackDate = headingColumn(s, header, "ACK DATE");
    c.sign = headingColumn(s, header, "SIGNED");
    if (c.ack < 0 || c.doc < 0) {
        o.refusal = QStringLiteral("The workbook's heading row has no column headed %1: nothing was imported.")
                        .arg(c.doc < 0 ? QStringLiteral("DOC") : QStringLiteral("ACK"));
        return o;
    }

    TransactionGuard tx(cn);
    if (!tx.ok()) {
        o.dbError = cn.errorText();
        return o;
    }
    // The bill of exactly that number in the year (id 0: none).
    struct BillFound {
        int id = 0;
        QString irn;
    };
    const auto findBill = [&cn, &yearCode](const QString& number, BillFound* out) {
        *out = {};
        bool ok = false;
        QSqlQuery q = cn.query(QStringLiteral("SELECT Id, IRN FROM Sale WHERE YearId = ? AND InvoiceNo = ?") +
                                   cn.dialect().limit(1),
                               {yearCode, number}, &ok);
        if (!ok)
            return false;
        if (q.next()) {
            out->id = q.value(0).toInt();
            out->irn = q.value(1).toString().trimmed();
        }
        return true;
    };
    bool newestRead = false;
    QString newest; // the number of the year's newest bill
    for (int r = header + 1; r <= last; ++r) {
        const QString irn = s.at(r, c.irn).text.trimmed();
        if (!(NumericValue(cellText(s.at(r, c.ack))) > Decimal(0)) && irn.size() <= 1)
            continue;
        const QString doc = cellText(s.at(r, c.doc));
        BillFound found;
        if (!findBill(doc, &found)) {
            o = {};
            o.dbError = cn.errorText();
            return o;
        }
        if (found.id == 0) {
            // The number may have lost its leading zeros and its part after
            // "/" on the way (00012/24-25 written as 12): it is rebuilt after
            // the newest bill of the year and looked for again, exactly.
            if (!newestRead) {
                bool ok = false;
                newest = cn.scalar(QStringLiteral("SELECT InvoiceNo FROM Sale WHERE YearId = ? ORDER BY Date DESC, "
                                                  "Id DESC") +
                                       cn.dialect().limit(1),
                                   {yearCode}, &ok)
                             .toString();
                if (!ok) {
                    o = {};
                    o.dbError = cn.errorText();
                    return o;
                }
                newestRead = true;
            }
            const QString rebuilt = RebuiltDocumentNumber(doc, newest);
            if (!rebuilt.isEmpty() && rebuilt != doc && !findBill(rebuilt, &found)) {
                o = {};
                o.dbError = cn.errorText();
                return o;
            }
        }
        if (found.id == 0) {
            o.unmatched << doc;
            continue;
        }
        const int id = found.id;
        const QString had = found.irn;
        if (!had.isEmpty() && had != irn) {
            o.kept << doc;
            continue;
        }
        QStringList sets;
        QVariantList values;
        if (c.ackNo >= 0) {
            sets << QStringLiteral("AckNo = ?");
            values << cellText(s.at(r, c.ackNo));
        }
        if (c.ackDate >= 0 && !s.at(r, c.ackDate).isEmpty()) {
            const QDateTime d = ackDateOf(s.at(r, c.ackDate));
            if (!d.isValid()) {
                o.badDates << doc;
                continue;
            }
            sets << QStringLiteral("AckDate = ?");
            values << d;
        }
        sets << QStringLiteral("IRN = ?");
        values << irn;
        if (c.sign >= 0) {
            sets << QStringLiteral("SignedQRCode = ?");
            values << s.at(r, c.sign).text.trimmed();
        }
        // Another station may have stored an IRN since it was read: the
        // bill is written only while it holds none or this one.
        values << id << irn;
        if (!cn.exec(QStringLiteral("UPDATE Sale SET ") + sets.join(QStringLiteral(", ")) +
                         QStringLiteral(" WHERE Id = ? AND (COALESCE(IRN, '') = '' OR IRN = ?)"),
                     values)) {
            o = {};
            o.dbError = cn.errorText();
            return o;
        }
        if (cn.rowsAffected() == 0) {
            o.kept << doc;
            continue;
        }
        ++o.stored;
    }
    if (!tx.commit()) {
        o = {};
        o.dbError = cn.errorText();
    }
    return o;
}

QString ImportMessage(const ImportOutcome& o)
{
    if (!o.refusal.isEmpty())
        return o.refusal;
    if (!o.dbError.isEmpty())
        return "Nothing was imported: " + o.dbError;
    QStringList lines;
    if (o.stored > 0)
        lines << QStringLiteral("Imported Sucessesfully") << QStringLiteral("%1 bill(s) got their IRN.").arg(o.stored);
    else
        lines << QStringLiteral("No bill got its IRN.");
    if (!o.unmatched.isEmpty())
        lines << QStringLiteral("%1 row(s) match no bill of this year: %2")
                     .arg(o.unmatched.size())
                     .arg(o.unmatched.join(QStringLiteral(", ")));
    if (!o.kept.isEmpty())
        lines << QStringLiteral("%1 bill(s) already have another IRN and were left as they are: %2")
                     .arg(o.kept.size())
                     .arg(o.kept.join(QStringLiteral(", ")));
    if (!o.badDates.isEmpty())
        lines << QStringLiteral("%1 row(s) have an acknowledgement date that is no date and were left out: %2")
                     .arg(o.badDates.size())
                     .arg(o.badDates.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

} // namespace einvoice
