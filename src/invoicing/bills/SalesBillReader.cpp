/*
 * Reads GST sales bills: the numbers in a period, the rows of a list, and one whole bill by number
 * or by id. Both ways to a whole bill meet in readWhere, which fills the header and the party and
 * hands the record to readLines for the lines, the material sums and the terms. If one of these
 * queries fails, *error gets the connection's text and no record is returned; a bill that is not
 * there leaves *error alone.
 */
#include "SalesBillReader.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QDateTime>
#include <QSqlQuery>

namespace invoices {

namespace {

Decimal dec(const QSqlQuery& q, int i)
{
    return Decimal::fromVariant(q.value(i));
}

QString text(const QSqlQuery& q, int i)
{
    return q.value(i).toString();
}

// An acknowledgement date as the invoice shows it: the date, and its time
// when it has one.
QString ackDateText(const QVariant& v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    // Three readings are tried in turn: the variant's own conversion, ISO text, and a date as the
    // database holds it. A value that fits none of them is shown as it is stored.
    QDateTime t = v.toDateTime();
    if (!t.isValid())
        t = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
    if (!t.isValid()) {
        const QDate d = DateFromDb(v);
        return d.isValid() ? FormatDate(d) : v.toString();
    }
    const QString date = FormatDate(t.date());
    // Midnight counts as having no time: 00:00:00 shows the date alone, while 14:05:09 is added
    // after it.
    return t.time() == QTime(0, 0) ? date : date + QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm:ss"));
}

// Its result is false in both cases, so a caller can fill *error and return in one statement.
bool fail(Connection& cn, QString* error)
{
    if (error)
        *error = cn.errorText();
    return false;
}

} // namespace

SalesBillReader::SalesBillReader(Connection& cn, QString yearId) : m_cn(cn), m_yearId(std::move(yearId)) {}

QStringList SalesBillReader::numbers(const QDate& from, const QDate& to, QString* error) const
{
    QStringList out;
    bool ok = false;
    // BETWEEN takes in both end dates.
    QSqlQuery q = m_cn.query(QStringLiteral("SELECT InvoiceNo FROM Sale WHERE YearId = ? AND Date BETWEEN ? AND ? "
                                            "ORDER BY ")
                                 + m_cn.dialect().numberOrder(QStringLiteral("InvoiceNo"), true),
                             {m_yearId, from, to}, &ok);
    if (!ok) {
        fail(m_cn, error);
        return out;
    }
    while (q.next())
        out << text(q, 0);
    return out;
}

bool SalesBillReader::forEachListed(const QDate& from, const QDate& to,
                                    const std::function<void(const BillListRow&)>& row, QString* error) const
{
    // Rows are handed on as they are read, without being gathered first, so the callback may have
    // seen some before a failure is reported. The LEFT JOIN keeps a bill whose party is not in
    // PartyMaster, with an empty name.
    const bool ok = m_cn.forEachRow(
        QStringLiteral(
            "SELECT s.Id, s.InvoiceNo, s.Date, p.Name, s.BillAmt, s.TotalTon, s.FromDate, s.ToDate FROM Sale s "
            "LEFT JOIN PartyMaster p ON p.Id = s.Pmid WHERE s.YearId = ? AND s.Date BETWEEN ? AND ? "
            "ORDER BY ")
            + m_cn.dialect().numberOrder(QStringLiteral("s.InvoiceNo"), true) + QStringLiteral(", s.Id DESC"),
        {m_yearId, from, to}, [&](const QSqlQuery& q) {
            row({q.value(0).toInt(), text(q, 1), DateFromDb(q.value(2)), text(q, 3), dec(q, 4), dec(q, 5),
                 DateFromDb(q.value(6)), DateFromDb(q.value(7))});
            return true;
        });
    return ok || fail(m_cn, error);
}

std::vector<BillListRow> SalesBillReader::list(const QDate& from, const QDate& to, QString* error) const
{
    std::vector<BillListRow> out;
    // Rows gathered before a failure are dropped, so that part of a list is not taken for the
    // whole.
    if (!forEachListed(from, to, [&](const BillListRow& b) { out.push_back(b); }, error))
        out.clear();
    return out;
}

std::optional<InvoiceRecord> SalesBillReader::read(const QString& invoiceNo, QString* error) const
{
    return readWhere(QStringLiteral("s.YearId = ? AND s.InvoiceNo = ?"), {m_yearId, invoiceNo}, error);
}

// The id alone picks the bill; the reader's year plays no part here.
std::optional<InvoiceRecord> SalesBillReader::readId(int id, QString* error) const
{
    return readWhere(QStringLiteral("s.Id = ?"), {id}, error);
}

// The where text goes into the SQL as it stands, so it must be fixed text with a ? for each entry
// of values, in the same order.
std::optional<InvoiceRecord> SalesBillReader::readWhere(const QString& where, const QVariantList& values,
                                                        QString* error) const
{
    bool ok = false;
    // When a number occurs more than once, the order by Id with a limit of one takes the bill with
    // the highest Id.
    QSqlQuery q = m_cn.query(
        QStringLiteral("SELECT s.Id, s.InvoiceNo, s.Date, s.FromDate, s.ToDate, s.Remark1, s.IRN, s.AckNo, s.AckDate, "
                       "s.SignedQRCode, s.TotalTon, s.TotalAmt, s.RoyaltyRate, s.RoyaltyAmt, s.TaxableAmt, "
                       "s.VATTaxRate, s.VatTaxAmt, s.AddiVATTaxRate, s.addiVatTaxAmt, s.CSTTaxRate, s.CSTTaxAmt, "
                       "s.Tcs_P, s.Tcs_A, s.RoundOffAmt, s.BillAmt, s.BillAmtInWords, p.Id, p.Name, p.Add1, p.Add2, "
                       "p.Add3, p.Gsttinno, p.StateName, p.StateNo, p.PanNo, p.City, p.PinCode, p.PhoneNo, p.Email "
                       "FROM Sale s LEFT JOIN PartyMaster p ON p.Id = s.Pmid WHERE ") +
            where + QStringLiteral(" ORDER BY s.Id DESC") + m_cn.dialect().limit(1),
        values, &ok);
    if (!ok) {
        fail(m_cn, error);
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    InvoiceRecord b;
    // The positions follow the SELECT list, 0 to 25 for the bill and 26 to 38 for the party; a
    // column put in between shifts those after it.
    b.id = q.value(0).toInt();
    b.invoiceNo = text(q, 1);
    b.date = DateFromDb(q.value(2));
    b.fromDate = DateFromDb(q.value(3));
    b.toDate = DateFromDb(q.value(4));
    b.remark1 = text(q, 5);
    // Trimmed, so that a value of blanks counts as empty.
    b.irn = text(q, 6).trimmed();
    b.ackNo = text(q, 7);
    b.ackDate = ackDateText(q.value(8));
    b.signedQrCode = text(q, 9).trimmed();
    b.totalTon = dec(q, 10);
    b.totalAmt = dec(q, 11);
    b.royaltyRate = dec(q, 12);
    b.royaltyAmt = dec(q, 13);
    b.taxableAmt = dec(q, 14);
    // The GST figures are kept in columns named for other taxes: SGST in the VAT pair, CGST in the
    // additional VAT pair and IGST in the CST pair.
    b.sgstRate = dec(q, 15);
    b.sgstAmt = dec(q, 16);
    b.cgstRate = dec(q, 17);
    b.cgstAmt = dec(q, 18);
    b.igstRate = dec(q, 19);
    b.igstAmt = dec(q, 20);
    b.tcsRate = dec(q, 21);
    b.tcsAmt = dec(q, 22);
    b.roundOff = dec(q, 23);
    b.billAmt = dec(q, 24);
    b.billAmtInWords = text(q, 25);
    // A null p.Id means that the join found no party, and b.party then keeps its default.
    if (!q.value(26).isNull())
        b.party = InvoiceParty{text(q, 27), text(q, 28), text(q, 29), text(q, 30), text(q, 31), text(q, 32),
                               text(q, 33), text(q, 34), text(q, 35), text(q, 36), text(q, 37), text(q, 38)};
    if (!readLines(b, error))
        return std::nullopt;
    return b;
}

// Needs b.id to be set and adds to the lists of b, so they must be empty on entry.
bool SalesBillReader::readLines(InvoiceRecord& b, QString* error) const
{
    bool ok = false;
    QSqlQuery q = m_cn.query(QStringLiteral("SELECT l.RpDate, l.rpno, i.Name, i.HSNCODE, l.Qty, l.Unit, "
                                            "l.RateWithoutTax, l.Amt, i.GST_P FROM SaleIled l LEFT JOIN ItemMaster i "
                                            "ON i.Id = l.Imid WHERE l.SaleId = ? ORDER BY l.Id"),
                             {b.id}, &ok);
    if (!ok)
        return fail(m_cn, error);
    while (q.next())
        b.lines.push_back({text(q, 0), text(q, 1), text(q, 2), text(q, 3), dec(q, 4), text(q, 5), dec(q, 6),
                           dec(q, 7), dec(q, 8)});

    // Adds up the quantities by material and unit: 10 and 5 in one unit give 15, while the same
    // material in a second unit gets its own entry. OrderNo is in the GROUP BY because the rows
    // are sorted by it.
    QSqlQuery sums =
        m_cn.query(QStringLiteral("SELECT i.Name, l.Unit, SUM(l.Qty) FROM SaleIled l LEFT JOIN ItemMaster i "
                                  "ON i.Id = l.Imid WHERE l.SaleId = ? GROUP BY l.Unit, i.Name, i.OrderNo "
                                  "ORDER BY i.OrderNo%1, %2, %3")
                       .arg(m_cn.dialect().nullsFirst(), m_cn.dialect().textOrder(QStringLiteral("i.Name")),
                            m_cn.dialect().textOrder(QStringLiteral("l.Unit"))),
                   {b.id}, &ok);
    if (!ok)
        return fail(m_cn, error);
    // The sum is column 2 and the unit column 1, but the record takes the sum first.
    while (sums.next())
        b.materials.push_back({text(sums, 0), dec(sums, 2), text(sums, 1)});

    // The terms are not tied to a bill, so the query has no key.
    QSqlQuery terms = m_cn.query(QStringLiteral("SELECT Term FROM termss"), {}, &ok);
    if (!ok)
        return fail(m_cn, error);
    while (terms.next())
        b.terms << text(terms, 0);
    return true;
}

} // namespace invoices
