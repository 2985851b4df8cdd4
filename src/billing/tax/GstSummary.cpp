/*
 * Works out GST by walking the items once for each rate of the master. CalcGstSummary clears the
 * result, reads the rates through LoadGstRates and hands them to ComputeGstSummary, which touches
 * no database and can also be called with rates already read. The bill's tax totals grow in the
 * same loops as the rows, so an item is charged once for each rate it matches.
 * GstSummaryRow::cells then turns one row into grid text.
 */
#include "GstSummary.h"

#include "core/LoginState.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

namespace {
Decimal paise(const Decimal& v) { return v.round(2, RoundMode::HalfAwayFromZero); }
} // namespace

QStringList GstSummaryRow::cells(bool intraState) const
{
    // A row no item matched keeps its amount cells blank instead of 0.00, though its percentages
    // are still written.
    const auto amount = [this](const Decimal& v) { return matched ? FormatAmount(v) : QString(); };
    QStringList c(7);
    c[0] = amount(taxable);
    c[2] = amount(sgstA);
    c[4] = amount(cgstA);
    c[6] = amount(igstA);
    if (intraState) {
        c[1] = FormatAmount(rate.sgstP);
        c[3] = FormatAmount(rate.cgstP);
    } else {
        c[5] = FormatAmount(rate.gstP);
    }
    return c;
}

GstSummary ComputeGstSummary(const std::vector<GstRate>& rates, const std::vector<GstItem>& items,
                             bool intraState, const Decimal& totalAmount, const Decimal& taxable)
{
    GstSummary s;
    // totalAmount is the divisor of each share below.
    if (totalAmount <= Decimal(0))
        return s;
    const Decimal hundred(100);
    for (const GstRate& rate : rates) {
        GstSummaryRow row;
        row.rate = rate;
        for (const GstItem& item : items) {
            const bool match = intraState ? item.sgstP == rate.sgstP : item.igstP == rate.gstP;
            if (!match)
                continue;
            row.matched = true;
            // Multiplying first keeps precision: 100 x 330 / 300 is 110, while 100 / 300 cut to
            // six decimals would give 109.99989.
            const Decimal share = item.amount * taxable / totalAmount;
            const Decimal sgst = share * item.sgstP / hundred;
            const Decimal cgst = share * item.cgstP / hundred;
            const Decimal igst = share * item.igstP / hundred;
            // Rounding at each step can differ from rounding the sum: two shares of 0.005 give
            // 0.01, then 0.02, not 0.01.
            row.taxable = paise(row.taxable + share);
            row.sgstA = paise(row.sgstA + sgst);
            row.cgstA = paise(row.cgstA + cgst);
            row.igstA = paise(row.igstA + igst);
            if (intraState) {
                s.sgst = paise(s.sgst + sgst);
                s.cgst = paise(s.cgst + cgst);
            } else {
                s.igst = paise(s.igst + igst);
            }
        }
        s.rows.push_back(row);
    }
    return s;
}

bool LoadGstRates(Connection& cn, std::vector<GstRate>* out)
{
    out->clear();
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT Tax_P, Tax_P1, GST_P FROM GstTax ORDER BY SrNo"), {}, &ok);
    if (!ok)
        return false;
    while (q.next())
        out->push_back({Decimal::fromVariant(q.value(0)), Decimal::fromVariant(q.value(1)),
                        Decimal::fromVariant(q.value(2))});
    return true;
}

bool CalcGstSummary(const std::vector<GstItem>& items, bool intraState, const Decimal& totalAmount,
                    const Decimal& taxable, GstSummary* out, Connection* cn)
{
    *out = GstSummary();
    // Succeeds with no rows and without a query.
    if (totalAmount <= Decimal(0))
        return true;
    std::vector<GstRate> rates;
    if (!LoadGstRates(cn ? *cn : CnYear(), &rates))
        return false;
    *out = ComputeGstSummary(rates, items, intraState, totalAmount, taxable);
    return true;
}
