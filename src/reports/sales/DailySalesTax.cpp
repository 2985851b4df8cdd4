#include "DailySalesTax.h"

#include "SalesScope.h"
#include "billing/tax/Rounding.h"
#include "core/routines/Dates.h"
#include "core/routines/SqlCond.h"
#include "platform/Connection.h"

namespace reports {

namespace {

// "column IN (?, ?, ...)" over the chosen keys; nothing when none is chosen.
void addKeys(SqlCond& c, const QString& column, const QList<qint64>& keys)
{
    if (keys.isEmpty())
        return;
    c.sql += QStringLiteral(" AND ") + column + QStringLiteral(" IN (")
             + QStringList(keys.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    for (qint64 k : keys)
        c.values << k;
}


} // namespace

DailySaleFigures dailySaleFigures(const Decimal& qty, const Decimal& amount, const Decimal& royaltyRate,
                                  const Decimal& cgstPercent, const Decimal& sgstPercent)
{
    DailySaleFigures f;
    f.royalty = billtax::ToPaise(qty * royaltyRate);
    f.taxable = amount + f.royalty;
    f.cgst = billtax::ToPaise(f.taxable * cgstPercent / Decimal(100));
    f.sgst = billtax::ToPaise(f.taxable * sgstPercent / Decimal(100));
    f.afterTax = f.taxable + f.cgst + f.sgst;
    return f;
}

bool readDailySales(Connection& cn, const DailySalesFilter& f, const std::function<void(const DailySaleRow&)>& row,
                    QString* error)
{
    SqlCond where(QStringLiteral("d.Date BETWEEN ? AND ?"), {DateToDb(f.from), DateToDb(f.to)});
    addKeys(where, QStringLiteral("d.Pmid"), f.parties);
    addKeys(where, QStringLiteral("a.Imid"), f.items);
    const QString sql =
        QStringLiteral("SELECT SUM(a.Qty), SUM(a.Amt), c.Name, a.Unit, a.RateWithoutTax, d.InvoiceNo, d.Date, b.Name, "
                       "b.Gsttinno, d.Id, d.RoyaltyRate, d.VATTaxRate, d.AddiVATTaxRate "
                       "FROM ((SaleIled a JOIN Sale d ON d.Id = a.SaleId) LEFT JOIN PartyMaster b ON b.Id = d.Pmid) "
                       "LEFT JOIN ItemMaster c ON c.Id = a.Imid WHERE ")
        + where.sql
        + QStringLiteral(" GROUP BY d.Id, d.Date, d.InvoiceNo, b.Name, b.Gsttinno, d.RoyaltyRate, d.VATTaxRate, "
                         "d.AddiVATTaxRate, c.Name, a.Unit, a.RateWithoutTax, a.Vat, a.AddiVat")
        + (f.eachLine ? QStringLiteral(", a.Id") : QString())
        + QStringLiteral(" ORDER BY d.Date, d.InvoiceNo, d.Id, c.Name, a.RateWithoutTax")
        + (f.eachLine ? QStringLiteral(", a.Id") : QString());
    const bool ok = cn.forEachRow(sql, where.values, [&](const QSqlQuery& q) {
        DailySaleRow r;
        r.qty = Decimal::fromVariant(q.value(0));
        r.amount = Decimal::fromVariant(q.value(1));
        r.item = textOf(q.value(2));
        r.unit = textOf(q.value(3));
        r.rate = Decimal::fromVariant(q.value(4));
        r.invoiceNo = textOf(q.value(5));
        r.date = DateFromDb(q.value(6));
        r.party = textOf(q.value(7));
        r.gstNo = textOf(q.value(8));
        r.billId = q.value(9).toLongLong();
        r.royaltyRate = Decimal::fromVariant(q.value(10));
        r.sgstPercent = Decimal::fromVariant(q.value(11));
        r.cgstPercent = Decimal::fromVariant(q.value(12));
        r.figures = dailySaleFigures(r.qty, r.amount, r.royaltyRate, r.cgstPercent, r.sgstPercent);
        row(r);
        return true;
    });
    if (!ok && error)
        *error = cn.errorText();
    return ok;
}

} // namespace reports
