#include "OlderSaleRun.h"

#include "Connection.h"
#include "older/OlderFields.h"
#include "routines/Numbers.h"
#include "tax/Rounding.h"

#include <memory>

namespace billrun {

Target OlderSaleTarget()
{
    Target t;
    t.billTable = QStringLiteral("Sale");
    t.billKey = QStringLiteral("Id");
    t.numberColumn = QStringLiteral("Invno");
    t.lineTable = QStringLiteral("iled");
    t.lineBillColumn = QStringLiteral("MastId");
    t.lineNumberColumn = QStringLiteral("Invno");
    t.docTable = QStringLiteral("royal");
    t.docKey = QStringLiteral("Id");
    t.docMarkColumn = QStringLiteral("BILLNO");
    t.docUnbilled = QStringLiteral("COALESCE(BILLNO, '') = ''");
    t.postingDbc = QStringLiteral("SALE");
    return t;
}

int BillBookOf(const QString& number)
{
    return int(ValInt(number.trimmed().mid(1)) / 100) + 1;
}

namespace {

// The number after one of a series: its digits plus one, as wide as they were.
QString followingNumber(const older::NumberSeries& s, const QString& number)
{
    const QString digits = number.mid(s.prefix.size(), number.size() - s.prefix.size() - s.suffix.size());
    const QString next = QString::number(digits.toLongLong() + 1);
    return s.prefix + next.rightJustified(digits.size(), QLatin1Char('0')) + s.suffix;
}

} // namespace

Numbering SeriesNumbering(const older::NumberSeries& series, const QString& firstNumber, bool numberProposed,
                          bool withBook)
{
    // Once the series has been read inside the run (the other stations
    // waiting until it commits), each later number follows the one before.
    auto previous = std::make_shared<QString>();
    return [=](Connection& cn, int index, Number* out, Refusal* refusal) {
        bool ok = false;
        if (index == 0 && !numberProposed && !firstNumber.trimmed().isEmpty()) {
            if (older::numberTaken(cn, series, firstNumber, 0, &ok) || !ok) {
                if (ok)
                    *refusal = {QStringLiteral("This Invoice No Already Exists. Enter Some Other value for Invoice No"),
                                QStringLiteral("Stop !!!")};
                return false;
            }
            out->number = firstNumber.trimmed();
        } else if (!previous->isEmpty()) {
            out->number = followingNumber(series, *previous);
        } else {
            out->number = older::takeNumber(cn, series, &ok);
            if (!ok)
                return false;
        }
        // A typed first number may lie below the series: the next is read again.
        *previous = index == 0 && !numberProposed ? QString() : out->number;
        if (withBook)
            out->columns = RowValues{{QStringLiteral("BillBookNo"), BillBookOf(out->number)}};
        return true;
    };
}

bool OlderSaleTotals(const billtax::SummaryTotals& t, const billtax::SummaryTotalsInput& in, bool intraState,
                     RowValues* out, Refusal* refusal)
{
    constexpr int kSlots = 5;
    if (int(t.gst.rows.size()) > kSlots) {
        *refusal = {QStringLiteral("The GST master holds %1 rates, and a bill keeps the GST of five. "
                                   "Remove the rates no longer used from the GST master, then generate again.")
                        .arg(t.gst.rows.size()),
                    QStringLiteral("GST Rates")};
        return false;
    }
    const Decimal freight = billtax::ToPaise(in.freight);
    // The totals, the slots, and room for the header's other columns.
    constexpr int kHeaderColumns = 64;
    RowValues v{{QStringLiteral("bamt"), t.total.toVariant()},
                {QStringLiteral("RGST_P"), 0},
                {QStringLiteral("RGST_A"), billtax::ToPaise(in.royaltyGst).toVariant()},
                {QStringLiteral("DMF_P"), 0},
                {QStringLiteral("DMF_A"), billtax::ToPaise(in.dmf).toVariant()},
                {QStringLiteral("dis_p"), in.discountP.toVariant()},
                {QStringLiteral("dis_a"), t.discount.toVariant()},
                {QStringLiteral("Exc_P"), in.royaltyPerTon.toVariant()},
                {QStringLiteral("EXC_A"), t.royalty.toVariant()},
                {QStringLiteral("Frt_A"), freight.toVariant()},
                {QStringLiteral("VatOn"), t.taxable.toVariant()},
                {QStringLiteral("IGST_A"), t.gst.igst.toVariant()},
                {QStringLiteral("SGst_A"), t.gst.sgst.toVariant()},
                {QStringLiteral("CGst_A"), t.gst.cgst.toVariant()},
                {QStringLiteral("Amount"), t.billAmt.toVariant()},
                {QStringLiteral("Round"), t.roundOff.toVariant()}};
    v.reserve(kHeaderColumns);
    for (int n = 1; n <= kSlots; ++n) {
        Decimal on, p, a, ap, aa;
        if (n <= int(t.gst.rows.size())) {
            const GstSummaryRow& r = t.gst.rows[size_t(n - 1)];
            on = r.taxable;
            p = intraState ? r.rate.sgstP : r.rate.gstP;
            a = intraState ? r.sgstA : r.igstA;
            if (intraState) {
                ap = r.rate.cgstP;
                aa = r.cgstA;
            }
        }
        const QStringList& c = older::slotColumns(n);
        v.add(c[0], on.toVariant()).add(c[1], p.toVariant()).add(c[2], a.toVariant());
        v.add(c[3], ap.toVariant()).add(c[4], aa.toVariant());
    }
    *out = v;
    return true;
}

} // namespace billrun
