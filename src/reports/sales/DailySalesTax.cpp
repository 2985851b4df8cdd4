#include "DailySalesTax.h"

#include "SalesScope.h"
#include "billing/tax/Rounding.h"
#include "core/routines/Dates.h"
#include "core/routines/SqlCond.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"

#include <vector>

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
    // The parties' names and GST numbers read once, not joined to each line.
    KeyedNames parties;
    if (!parties.read(cn, QStringLiteral("SELECT Id, Name, Gsttinno FROM PartyMaster"), 2)) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    // The lines in the rows' order, the lines of one row together: a bill's
    // lines of one material, unit, rate and taxes (each line alone when
    // asked) are summed as they come, not grouped by the database and then
    // sorted again. A bill's rows by material (a material not in the
    // master first, then the empty names), rate, unit and taxes, the same on
    // both engines.
    const Dialect& d = cn.dialect();
    const QString sql =
        QStringLiteral(
            "SELECT a.Qty, a.Amt, c.Name, a.Unit, a.RateWithoutTax, d.InvoiceNo, d.Date, d.Pmid, d.Id, "
            "d.RoyaltyRate, d.VATTaxRate, d.AddiVATTaxRate, a.Vat, a.AddiVat, a.Id "
            "FROM (SaleIled a JOIN Sale d ON d.Id = a.SaleId) LEFT JOIN ItemMaster c ON c.Id = a.Imid WHERE ")
        + where.sql
        + QStringLiteral(" ORDER BY d.Date, d.InvoiceNo, d.Id, %1, a.RateWithoutTax%3, %2, a.Vat%3, a.AddiVat%3")
              .arg(d.textOrder(QStringLiteral("c.Name")), d.textOrder(QStringLiteral("a.Unit")), d.nullsFirst())
        + (f.eachLine ? QStringLiteral(", a.Id") : QString());
    // What makes a row: the bill, the material's name, the unit, the rate
    // and the taxes (and the line itself when each line is a row); a null
    // is a value of its own, as the database groups it.
    std::vector<int> keyFields{8, 2, 3, 4, 12, 13};
    if (f.eachLine)
        keyFields.push_back(14);
    std::vector<QVariant> key(keyFields.size());
    const auto sameRow = [&](const Connection::HeldValues& q) {
        for (size_t i = 0; i < keyFields.size(); ++i) {
            const QVariant v = q.value(keyFields[i]);
            if (v.isNull() != key[i].isNull() || (!v.isNull() && v != key[i]))
                return false;
        }
        return true;
    };
    DailySaleRow r;
    bool any = false;
    const auto flush = [&] {
        if (!any)
            return;
        r.figures = dailySaleFigures(r.qty, r.amount, r.royaltyRate, r.cgstPercent, r.sgstPercent);
        row(r);
    };
    // A day's bills in the numbers' order, the lines of a bill together.
    const bool ok = cn.forEachRowByNumberBeside(sql, where.values, {6, 5, 8}, [&](const Connection::HeldValues& q) {
        if (!any || !sameRow(q)) {
            flush();
            any = true;
            for (size_t i = 0; i < keyFields.size(); ++i)
                key[i] = q.value(keyFields[i]);
            r = DailySaleRow{};
            r.item = textOf(q.value(2));
            r.unit = textOf(q.value(3));
            r.rate = Decimal::fromVariant(q.value(4));
            r.invoiceNo = textOf(q.value(5));
            r.date = DateFromDb(q.value(6));
            r.party = parties.text(q.value(7));
            r.gstNo = parties.text(q.value(7), 1);
            r.billId = q.value(8).toLongLong();
            r.royaltyRate = Decimal::fromVariant(q.value(9));
            r.sgstPercent = Decimal::fromVariant(q.value(10));
            r.cgstPercent = Decimal::fromVariant(q.value(11));
        }
        r.qty += Decimal::fromVariant(q.value(0));
        r.amount += Decimal::fromVariant(q.value(1));
        return true;
    });
    if (ok)
        flush();
    if (!ok && error)
        *error = cn.errorText();
    return ok;
}

} // namespace reports
