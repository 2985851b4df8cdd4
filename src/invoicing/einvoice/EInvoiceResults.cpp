/*
 * Matches the rows of a result workbook to the bills in Sale and writes the returned values onto
 * them. ImportResultFile reads the sheet; ImportResults finds the heading row and columns, opens
 * the transaction and hands the rows that RowFault clears to a ResultStore. The store files a row
 * under one outcome in the shared ImportOutcome and returns false just for a database failure,
 * which ends the whole import with a fresh outcome holding the error. ImportMessage turns the
 * outcome into the closing text.
 */
#include "EInvoiceResults.h"

#include "EInvoiceMapper.h"
#include "EInvoiceResultForms.h"
#include "billing/sales/SaleBillStore.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "platform/xlsx/XlsxReader.h"

#include <QSqlQuery>
#include <optional>

namespace einvoice {

namespace {

constexpr int kHeadingColumns = 16;
constexpr int kNamedRows = 20;

// Compares the start of the trimmed, upper-cased heading, so start and unless must be given in
// upper case. A heading that starts with one of the unless texts is passed over and the search
// goes on to the right; -1 means no such column.
int headingColumn(const xlsx::SheetValues& s, int row, const char* start, const QStringList& unless = {})
{
    const QString want = QLatin1String(start);
    for (int c = 0; c < kHeadingColumns; ++c) {
        const QString h = s.at(row, c).text.trimmed().toUpper();
        if (!h.startsWith(want))
            continue;
        bool other = false;
        for (const QString& u : unless)
            other = other || h.startsWith(u);
        if (!other)
            return c;
    }
    return -1;
}

struct Columns {
    int irn = -1, ack = -1, doc = -1, docDate = -1, ackNo = -1, ackDate = -1, sign = -1;
};

Columns headings(const xlsx::SheetValues& s, int row)
{
    Columns c;
    c.irn = headingColumn(s, row, "IRN");
    c.ack = headingColumn(s, row, "ACK");
    // "DOC" also begins the date and type headings, so these are excluded: with "Doc Date" in
    // column 0 and "Doc No" in column 1, the number's column is 1.
    c.doc = headingColumn(s, row, "DOC", {"DOC DATE", "DOC DT", "DOC TYP", "DOCUMENT DATE", "DOCUMENT TYPE"});
    c.docDate = headingColumn(s, row, "DOC DATE");
    if (c.docDate < 0)
        c.docDate = headingColumn(s, row, "DOC DT");
    if (c.docDate < 0)
        c.docDate = headingColumn(s, row, "DOCUMENT DATE");
    c.ackNo = headingColumn(s, row, "ACK NO");
    c.ackDate = headingColumn(s, row, "ACK DATE");
    if (c.ackDate < 0)
        c.ackDate = headingColumn(s, row, "ACK DT");
    c.sign = headingColumn(s, row, "SIGNED");
    return c;
}

struct Bill {
    int id = 0;
    QString number, irn, ackNo, qr;
    QDate date;
    QDateTime ackDate;
};

// The rows of one import against the bills of the year, in one transaction.
class ResultStore {
public:
    ResultStore(Connection& cn, const BillYear& year) : m_cn(cn), m_year(year) {}

    // False when the database failed.
    bool store(const ResultRow& row, int sheetRow, ImportOutcome& o)
    {
        const QString named = QStringLiteral("%1 of %2").arg(Named(row.doc), row.docDate.date().toString(QStringLiteral("dd-MM-yyyy")));
        // The time is dropped, so a document of the year's last day at 14:05 still counts as
        // inside the year.
        const QDate d = row.docDate.date();
        // An invalid bound leaves the year open on that side.
        if ((m_year.from.isValid() && d < m_year.from) || (m_year.to.isValid() && d > m_year.to)) {
            o.otherYear << named;
            return true;
        }
        std::optional<Bill> bill;
        if (!find(row.doc, d, &bill))
            return false;
        // The number as written is tried first. Rebuilding appends the year's suffix even to a
        // number that has one, so it is a fallback for shortened numbers.
        if (!bill) {
            // Read when the first row needs it and kept for the rest of the import. The flag marks
            // it as read, since the number itself may be empty.
            if (!m_newestRead && !readNewest())
                return false;
            const QString rebuilt = RebuiltDocumentNumber(row.doc, m_newest);
            // The second search runs only when rebuilding gave a different number; a false here is
            // a database failure, not a missing bill.
            if (!rebuilt.isEmpty() && rebuilt.compare(row.doc, Qt::CaseInsensitive) != 0 && !find(rebuilt, d, &bill))
                return false;
        }
        if (!bill) {
            o.unmatched << named;
            return true;
        }
        // The same IRN in another letter case goes on, so a repeated import can still fill in an
        // acknowledgement or QR text the bill lacks.
        if (!bill->irn.isEmpty() && bill->irn.compare(row.irn, Qt::CaseInsensitive) != 0) {
            o.kept << Named(bill->number);
            return true;
        }
        bool ok = false;
        // Searches the bills of every year, as there is no YearId condition. The bill itself is
        // excluded, or importing its own IRN again would be refused.
        QSqlQuery held = m_cn.query(QStringLiteral("SELECT InvoiceNo, YearId FROM Sale WHERE ") +
                                        m_cn.dialect().ciEquals(QStringLiteral("IRN")) +
                                        QStringLiteral(" AND Id <> ?") + m_cn.dialect().limit(1),
                                    {row.irn, bill->id}, &ok);
        if (!ok)
            return false;
        if (held.next()) {
            // Rows count from 0 here and from 1 in a spreadsheet, hence the + 1.
            o.refused << QStringLiteral("Row %1 (%2): its IRN is already on the bill %3 of the year %4")
                             .arg(sheetRow + 1)
                             .arg(Named(row.doc), Named(held.value(0).toString()), held.value(1).toString());
            return true;
        }
        // Closes the select before write() uses the same connection; some SQL drivers refuse
        // another statement while a result is open.
        held.finish();
        if (holdsAlready(*bill, row)) {
            ++o.unchanged;
            return true;
        }
        return write(*bill, row, o);
    }

private:
    // The bill of the year with that number, in any case, and that date.
    bool find(const QString& number, const QDate& date, std::optional<Bill>* out)
    {
        // Clears what an earlier search left. True with an empty result means no such bill; false
        // means the query failed.
        out->reset();
        bool ok = false;
        QSqlQuery q = m_cn.query(QStringLiteral("SELECT Id, InvoiceNo, Date, IRN, AckNo, AckDate, SignedQRCode FROM "
                                                "Sale WHERE YearId = ? AND ") +
                                     m_cn.dialect().ciEquals(QStringLiteral("InvoiceNo")) +
                                     QStringLiteral(" ORDER BY Id"),
                                 {m_year.code, number.trimmed()}, &ok);
        if (!ok)
            return false;
        // The date is compared here, after DateFromDb, and not in the SQL. If several bills share
        // number and date, the lowest Id wins.
        while (q.next() && !*out) {
            if (DateFromDb(q.value(2)) != date)
                continue;
            Bill b;
            b.id = q.value(0).toInt();
            b.number = q.value(1).toString();
            b.date = date;
            b.irn = q.value(3).toString().trimmed();
            b.ackNo = q.value(4).toString().trimmed();
            b.ackDate = q.value(5).toDateTime();
            b.qr = q.value(6).toString().trimmed();
            *out = b;
        }
        return true;
    }

    bool readNewest()
    {
        bool ok = false;
        // The latest date decides, and among bills of that date the highest Id.
        m_newest = m_cn.scalar(QStringLiteral("SELECT InvoiceNo FROM Sale WHERE YearId = ? ORDER BY Date DESC, Id DESC") +
                                   m_cn.dialect().limit(1),
                               {m_year.code}, &ok)
                       .toString();
        m_newestRead = ok;
        return ok;
    }

    static bool holdsAlready(const Bill& b, const ResultRow& r)
    {
        // Times are compared as text to the second, so a difference in milliseconds alone does not
        // cause a new write.
        const auto second = [](const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
        // Columns the workbook lacks are not compared. The IRN ignores letter case, while the Ack
        // No and QR text must match exactly.
        return b.irn.compare(r.irn, Qt::CaseInsensitive) == 0 && (!r.ackNoGiven || b.ackNo == r.ackNo) &&
               (!r.ackDateGiven || second(b.ackDate) == second(r.ackDate)) && (!r.qrGiven || b.qr == r.qr);
    }

    bool write(const Bill& bill, const ResultRow& r, ImportOutcome& o)
    {
        // Sets just the columns the workbook has, so an absent one leaves the bill's stored value
        // alone. The placeholders are bound by position: a value must be added in the same order
        // as its "= ?", with the Id and the IRN of the WHERE last.
        QStringList sets{QStringLiteral("IRN = ?")};
        QVariantList values{r.irn};
        if (r.ackNoGiven) {
            sets << QStringLiteral("AckNo = ?");
            values << r.ackNo;
        }
        if (r.ackDateGiven) {
            sets << QStringLiteral("AckDate = ?");
            values << r.ackDate;
        }
        if (r.qrGiven) {
            sets << QStringLiteral("SignedQRCode = ?");
            values << r.qr;
        }
        // Written only while the bill holds no IRN or this one.
        values << bill.id << r.irn;
        if (!m_cn.exec(QStringLiteral("UPDATE Sale SET ") + sets.join(QStringLiteral(", ")) +
                           QStringLiteral(" WHERE Id = ? AND (COALESCE(IRN, '') = '' OR ") +
                           m_cn.dialect().ciEquals(QStringLiteral("IRN")) + QLatin1Char(')'),
                       values))
            return false;
        // No row touched means the WHERE condition turned the bill down, so it is named as kept
        // and not counted as stored.
        if (m_cn.rowsAffected() == 0)
            o.kept << Named(bill.number);
        else
            ++o.stored;
        return true;
    }

    // Held by reference: the connection must outlive the store.
    Connection& m_cn;
    BillYear m_year;
    bool m_newestRead = false;
    QString m_newest; // the number of the year's newest bill
};

} // namespace

BillYear CurrentBillYear()
{
    const LoginState& s = ls();
    return {s.YearCode, s.FinYearFrom, s.FinYearTo};
}

QString RebuiltDocumentNumber(const QString& doc, const QString& newest)
{
    if (newest.isEmpty())
        return {};
    // The slash position is also the width: 5 for 00057/23-24.
    const qsizetype slash = newest.indexOf(QLatin1Char('/'));
    const qsizetype width = slash < 0 ? newest.size() : slash;
    QString number = doc;
    // A longer number is not cut: 123456 after 00057/23-24 gives 123456/23-24.
    if (number.size() < width)
        number = QString(width - number.size(), QLatin1Char('0')) + number;
    if (slash >= 0)
        number += newest.mid(slash);
    return number;
}

ImportOutcome ImportResultFile(Connection& cn, const BillYear& year, const QString& path)
{
    xlsx::SheetValues sheet;
    xlsx::ReadLimits limits;
    // The same bound as the heading search, so a column that search can find has been read.
    limits.columns = kHeadingColumns;
    QString why;
    if (!xlsx::ReadSheet(path, limits, &sheet, &why)) {
        ImportOutcome o;
        o.refusal = why;
        return o;
    }
    return ImportResults(cn, year, sheet);
}

ImportOutcome ImportResults(Connection& cn, const BillYear& year, const xlsx::SheetValues& s)
{
    ImportOutcome o;
    // The last row with something in its first column ends the import; rows below it are ignored
    // even if other cells are filled. On an empty sheet it stays -1, the heading search does not
    // run and the workbook is refused.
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
    const Columns c = headings(s, header);
    // Names the first missing column. IRN needs no test, because the heading row was found by it.
    const char* missing = c.ack < 0 ? "ACK" : c.doc < 0 ? "DOC" : c.docDate < 0 ? "DOC DATE" : nullptr;
    if (missing) {
        o.refusal = QStringLiteral("The workbook's heading row has no column headed %1: nothing was imported.")
                        .arg(QLatin1String(missing));
        return o;
    }

    // A new outcome drops the counts gathered so far, which were never committed. The error text
    // is taken before tx is destroyed.
    const auto failed = [&cn] {
        ImportOutcome f;
        f.dbError = cn.errorText();
        return f;
    };
    TransactionGuard tx(cn);
    // Behind the other stations' bill writers: what is read below stays true
    // until the commit.
    if (!tx.ok() || !sales::QueueForBills(cn))
        return failed();
    ResultStore store(cn, year);
    for (int r = header + 1; r <= last; ++r) {
        ResultRow row;
        // The IRN is read ahead of the other values because the next test needs it.
        row.irn = ResultText(s.at(r, c.irn));
        // A row with "-" as its IRN and an Ack of 0 is passed over silently. With an Ack above 0
        // it goes on, and RowFault refuses it by name.
        if (!(NumericValue(ResultText(s.at(r, c.ack))) > Decimal(0)) && row.irn.size() <= 1)
            continue;
        row.doc = ResultText(s.at(r, c.doc));
        row.docDate = ResultDate(s.at(r, c.docDate), s);
        // The assignment is intended: it records whether the column exists, and the cell is read
        // only then, never at column -1.
        if ((row.ackNoGiven = c.ackNo >= 0))
            row.ackNo = ResultText(s.at(r, c.ackNo));
        if ((row.ackDateGiven = c.ackDate >= 0))
            row.ackDate = ResultDate(s.at(r, c.ackDate), s);
        if ((row.qrGiven = c.sign >= 0))
            row.qr = ResultText(s.at(r, c.sign));
        const QString fault = RowFault(row);
        // A fault costs this row alone; a false from store() below ends the import.
        if (!fault.isEmpty()) {
            o.refused << QStringLiteral("Row %1 (%2): %3").arg(r + 1).arg(Named(row.doc), fault);
            continue;
        }
        if (!store.store(row, r, o))
            return failed();
    }
    // The counts are returned only after the commit, so they describe bills that were really
    // changed.
    if (!tx.commit())
        return failed();
    return o;
}

QString ImportMessage(const ImportOutcome& o)
{
    // These two come first because nothing was stored in either case.
    if (!o.refusal.isEmpty())
        return o.refusal;
    if (!o.dbError.isEmpty())
        return "Nothing was imported: " + o.dbError;
    QStringList lines;
    // One opening is chosen: any stored bill gives the success text, otherwise bills that already
    // held their results, otherwise none.
    if (o.stored > 0)
        lines << QStringLiteral("Imported Sucessesfully") << QStringLiteral("%1 bill(s) got their IRN.").arg(o.stored);
    else if (o.unchanged > 0)
        lines << QStringLiteral("Nothing changed: the %1 bill(s) of the workbook already hold these results.")
                     .arg(o.unchanged);
    else
        lines << QStringLiteral("No bill got its IRN.");
    // Without stored bills the opening has already given this count.
    if (o.unchanged > 0 && o.stored > 0)
        lines << QStringLiteral("%1 bill(s) already held these results and were left as they are.").arg(o.unchanged);
    const auto list = [](const QStringList& l) {
        // 23 entries show as 20 and "and 3 more".
        QStringList shown = l.mid(0, kNamedRows);
        if (l.size() > kNamedRows)
            shown << QStringLiteral("and %1 more").arg(l.size() - kNamedRows);
        return shown.join(QStringLiteral(", "));
    };
    if (!o.unmatched.isEmpty())
        lines << QStringLiteral("%1 row(s) match no bill of this year: %2").arg(o.unmatched.size()).arg(list(o.unmatched));
    if (!o.otherYear.isEmpty())
        lines << QStringLiteral("%1 row(s) are dated outside this year and were left out: %2")
                     .arg(o.otherYear.size())
                     .arg(list(o.otherYear));
    if (!o.kept.isEmpty())
        lines << QStringLiteral("%1 bill(s) already have another IRN and were left as they are: %2")
                     .arg(o.kept.size())
                     .arg(list(o.kept));
    if (!o.refused.isEmpty()) {
        // Refusals are whole sentences, so they get a line apiece instead of a comma list.
        lines << QStringLiteral("%1 row(s) were refused:").arg(o.refused.size());
        lines << o.refused.mid(0, kNamedRows);
        if (o.refused.size() > kNamedRows)
            lines << QStringLiteral("... and %1 more.").arg(o.refused.size() - kNamedRows);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace einvoice
