/*
 * Holds the rules of the GST rate grid and its loading and saving, with each row a list of texts
 * in column order. The serial number decides what is kept: rows without a positive one are left
 * out of a save, so NumberUnnumbered has to run first if filled rows without a number are to be
 * stored. A save replaces the whole table.
 */
#include "GstRateRules.h"

#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <algorithm>

namespace gstmaster {
namespace {
// A column past the end of a short row reads as empty text, so rows need no padding before they
// are read.
Decimal cell(const Row& row, int c) { return ValDec(row.value(c)); }
} // namespace

bool LoadRates(Connection& cn, QList<Row>* rows)
{
    // Cleared before the query, so a failed read leaves an empty list; the result tells that from
    // an empty table.
    rows->clear();
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT SrNo, TaxName, Tax_P, Tax_P1, GST_P FROM GstTax ORDER BY SrNo"), {},
                           &ok);
    while (ok && q.next()) {
        *rows << Row{Format(Decimal::fromVariant(q.value(0)), u"#"), q.value(1).toString(),
                     Format(Decimal::fromVariant(q.value(2)), u"##.##"),
                     Format(Decimal::fromVariant(q.value(3)), u"##.##"),
                     Format(Decimal::fromVariant(q.value(4)), u"##.##")};
    }
    return ok;
}

void AfterRateEdit(Row& row, int editedColumn)
{
    // Padded first, because writing to a column by index needs it to exist.
    while (row.size() < ColumnCount)
        row << QString();
    if (cell(row, editedColumn) > Decimal(0)) {
        // With 9 in Sgst and 9 in Cgst the sum is 18, which goes into both the tax name and Igst.
        const QString sum = FormatAmount(cell(row, Sgst) + cell(row, Cgst));
        row[TaxName] = QStringLiteral("B.GST ") + sum + QLatin1Char('%');
        row[Igst] = sum;
    } else {
        row[TaxName] = QStringLiteral("Tax Free");
    }
}

bool SerialTaken(const QList<Row>& rows, int row, const QString& serial)
{
    // Only numbered rows are saved, so only numbers can collide.
    const qint64 n = ValInt(serial);
    if (n <= 0)
        return false;
    for (int i = 0; i < rows.size(); ++i)
        if (i != row && ValInt(rows.at(i).value(SrNo)) == n)
            return true;
    return false;
}

QList<int> NumberUnnumbered(QList<Row>& rows)
{
    // The highest serial is found over all rows before any is given out, so new numbers cannot
    // collide. Serials 1, 4 and a filled row without one give that row 5, and the next such row 6.
    qint64 highest = 0;
    for (const Row& r : rows)
        highest = std::max(highest, ValInt(r.value(SrNo)));
    QList<int> changed;
    for (int i = 0; i < rows.size(); ++i) {
        Row& r = rows[i];
        if (cell(r, SrNo) > Decimal(0))
            continue;
        bool holdsData = false;
        // Starts after the serial, so a row with nothing but blanks in its other columns stays
        // unnumbered.
        for (int c = TaxName; c < ColumnCount && !holdsData; ++c)
            holdsData = !r.value(c).trimmed().isEmpty();
        if (!holdsData)
            continue;
        while (r.size() < ColumnCount)
            r << QString();
        r[SrNo] = QString::number(++highest);
        changed << i;
    }
    return changed;
}

QList<Row> RowsToSave(const QList<Row>& rows)
{
    QList<Row> out;
    for (const Row& r : rows)
        if (cell(r, SrNo) > Decimal(0))
            out << r;
    return out;
}

bool SaveRates(Connection& cn, const QList<Row>& rows)
{
    TransactionGuard tr(cn);
    // Delete and inserts share one transaction, and a failure returns before the commit. A list
    // with no numbered rows commits an empty table.
    if (!tr.ok() || !cn.exec(QStringLiteral("DELETE FROM GstTax")))
        return false;
    for (const Row& r : RowsToSave(rows)) {
        if (!cn.exec(QStringLiteral("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES (?, ?, ?, ?, ?)"),
                     {qlonglong(ValInt(r.value(SrNo))), r.value(TaxName), cell(r, Sgst).toVariant(),
                      cell(r, Cgst).toVariant(), cell(r, Igst).toVariant()}))
            return false;
    }
    return tr.commit();
}

} // namespace gstmaster
