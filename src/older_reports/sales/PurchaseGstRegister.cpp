/*
 * Reads the purchase bills of a period in one query and turns each rate slot with a taxable amount
 * into a row, so one bill can give up to seven rows. The query's column order and the enum of its
 * positions form a pair and must change together. Party texts are read first, then the bills,
 * whose rows add themselves to the running sums. The grand total is written last from those sums.
 */
#include "PurchaseGstRegister.h"

#include "core/routines/Dates.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"

#include <QHash>

namespace older_reports {

using namespace reports;

namespace {

// Sets both the columns asked for and the slots read back: 8 bill columns and 7 slots of 5 make
// 43.
constexpr int kPurcSlots = 7;
enum { PColSerial, PColBill, PColDate, PColName, PColGstin, PColPlace, PColTaxable, PColRate, PColCgst, PColSgst,
       PColIgst, PColAmount };
// The query's columns before the slots.
enum { PBill, PCgstA, PSgstA, PIgstA, PId, PParty, PInvNo, PDate, PFirstSlot };

} // namespace

SqlCond purchaseRegisterQuery(const Dialect& d, const PurchaseRegisterFilter& f)
{
    QString sql = QStringLiteral("SELECT c.Bill_No, c.CGST_A, c.SGST_A, c.IGST_A, c.id, c.PCode, c.InvNo, c.Date");
    // Each %1 takes the slot number, so slot 1 adds vaton1, vatp1, vata1, avatp1 and avata1. The
    // row builder reads them by these offsets, 0 to 4.
    for (int n = 1; n <= kPurcSlots; ++n)
        sql += QStringLiteral(", c.vaton%1, c.vatp%1, c.vata%1, c.avatp%1, c.avata%1").arg(n);
    sql += QStringLiteral(" FROM Purc c");
    SqlCond where(QStringLiteral("c.Dbc = 'PURC' AND c.Date BETWEEN ? AND ?"), {DateToDb(f.from), DateToDb(f.to)});
    if (f.supplier != 0)
        where = where && SqlCond(QStringLiteral("c.PCode = ?"), {f.supplier});
    // Zero is a tax type that can be asked for, so only a negative value leaves the condition out.
    if (f.taxType >= 0)
        where = where && SqlCond(QStringLiteral("c.Type = ?"), {f.taxType});
    where = where && returnClassCondition(f.returnClass, QStringLiteral("c.PCode"), QStringLiteral("c.Amount"));
    // Bills with the same number follow their id, which keeps the order the same from run to run.
    return SqlCond(sql + where.where() + QStringLiteral(" ORDER BY ") + d.numberOrder(QStringLiteral("c.InvNo"))
                       + QStringLiteral(", c.id"),
                   where.values);
}

bool buildPurchaseRegister(Connection& cn, const PurchaseRegisterFilter& f, ReportTable& out, QString* error)
{
    // The total is the sum of the cells above it, so it agrees with them on
    // every bill, whatever its tax totals say.
    const int summed[] = {PColTaxable, PColCgst, PColSgst, PColIgst, PColAmount};
    Decimal sums[5];
    // The suppliers' names, GST numbers and places as the rows show them,
    // read and made once.
    enum { PartyName, PartyGstin, PartyPlace };
    KeyedNames parties;
    // The first column is the key, so t[0] to t[3] are the name, GST number, state number and
    // state name. State number 27 and name Maharashtra give "27-Maharashtra". The left join keeps
    // a party that has no state.
    if (!parties.read(cn,
                      QStringLiteral("SELECT p.pcode, p.pname, p.GSTNo, s.StateNo, s.Name FROM pmast p "
                                     "LEFT JOIN StateMast s ON s.Id = p.StateCode"),
                      4, [](const QStringList& t) {
                          return QStringList{t[0], ReplaceSpecialChars(t[1]), t[2].trimmed() + QLatin1Char('-') + t[3]};
                      })) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    const SqlCond q = purchaseRegisterQuery(cn.dialect(), f);
    // Each day's text made once (the bills come by number, their days in turn).
    QHash<qint64, QString> dayTexts;
    // The reference points into the hash, where a later insert may move the text, so it is for use
    // at once.
    const auto dayText = [&](const QDate& d) -> const QString& {
        auto it = dayTexts.constFind(d.toJulianDay());
        if (it == dayTexts.cend())
            it = dayTexts.insert(d.toJulianDay(), d.toString(QStringLiteral("dd-MMM-yy")));
        return *it;
    };
    // The rows made on a thread of their own while the next bills are read.
    const bool ok = cn.forEachRowBeside(q.sql, q.values, [&](const Connection::HeldValues& r) {
        // Decided from the bill's own tax totals, once for all its slots. The tax columns that do
        // not apply are left unfilled.
        const bool intraState = (Decimal::fromVariant(r.value(PCgstA)) + Decimal::fromVariant(r.value(PSgstA))) > Decimal();
        const bool interState = Decimal::fromVariant(r.value(PIgstA)) > Decimal();
        const QVariant party = r.value(PParty);
        for (int n = 0; n < kPurcSlots; ++n) {
            // For the third slot n is 2, so at is 8 + 10 = 18, the position of vaton3.
            const int at = PFirstSlot + 5 * n;
            const Decimal taxable = Decimal::fromVariant(r.value(at));
            // A bill whose slots all lack a positive taxable amount gives no row.
            if (taxable <= Decimal())
                continue;
            const Decimal vata = Decimal::fromVariant(r.value(at + 2));
            const Decimal avata = Decimal::fromVariant(r.value(at + 4));
            ReportRow& row = out.detail(r.value(PId).toLongLong());
            row.cells[PColSerial] = textCell(r.value(PInvNo));
            row.cells[PColBill] = textCell(r.value(PBill));
            row.cells[PColDate] = Cell::of(dayText(DateFromDb(r.value(PDate))));
            row.cells[PColName] = Cell::of(parties.text(party, PartyName));
            row.cells[PColGstin] = Cell::of(parties.text(party, PartyGstin));
            row.cells[PColPlace] = Cell::of(parties.text(party, PartyPlace));
            row.cells[PColTaxable] = Cell::money(taxable);
            // The rate is the sum of both parts. A slot of 1000 at 9 and 9 with 90 and 90 tax
            // shows rate 18, CGST 90, SGST 90 and amount 1180 when the bill is intra-state.
            row.cells[PColRate] = Cell::money(Decimal::fromVariant(r.value(at + 1)) + Decimal::fromVariant(r.value(at + 3)));
            if (intraState) {
                row.cells[PColCgst] = Cell::money(vata);
                row.cells[PColSgst] = Cell::money(avata);
            }
            if (interState)
                row.cells[PColIgst] = Cell::money(vata);
            row.cells[PColAmount] = Cell::money(taxable + vata + avata);
            for (int i = 0; i < 5; ++i)
                sums[i] += row.cells[size_t(summed[i])].value();
        }
        return true;
    });
    // The sums are read only after the call has returned, as the rows are made on another thread.
    // Rows made before a failure stay in the table, so the caller must go by the result.
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    // With no rows the sums are zero, and the register ends empty, without a total but as a
    // success.
    if ((sums[0] + sums[1] + sums[2] + sums[3]).isZero())
        return true;
    // The caption stands under the invoice date, left of the supplier.
    ReportRow& total = out.total(PColDate, QStringLiteral("Grand Total"), colours::red());
    for (int i = 0; i < 5; ++i)
        total.cells[size_t(summed[i])] = Cell::money(sums[i]);
    return true;
}

} // namespace older_reports
