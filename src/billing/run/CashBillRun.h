#pragma once
// Cash bills from the inward royalty passes of a cash account: each ticked
// pass becomes a bill of its own (older column set of Sale, one iled line),
// numbered "C" 00001 "/" and the year label, posted to the ledger and its
// number written into the pass, all the ticked passes in one bill run. A
// ticked pass of no weight, or of a material the master does not hold,
// refuses the run: no line would carry it.
#include "billing/run/BillRun.h"
#include "billing/run/WorkingBill.h"
#include "billing/tax/SummaryBill.h"
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <vector>

class Connection;

namespace billrun {

// A pass as the list shows it: rate 0 or less replaced by the material's
// sales rate, the amount worked out again.
struct CashPass {
    int id = 0;
    QDate date;
    QString mine, rpno, truck, material, party;
    Decimal weight, rate, amount;
};

// The cash account's passes of the period that no bill covers yet (no bill
// carries the pass's date and number, and the pass has no bill number), by
// date, pass number and mine.
std::vector<CashPass> CashPasses(Connection& cn, int cashAccount, const QDate& from, const QDate& to,
                                 bool* ok = nullptr);

// The next cash bill number: C00001/23-24 first.
QString NextCashBillNumber(Connection& cn, const QString& yearLabel, bool* ok = nullptr);

struct CashBillRequest {
    int cashAccount = 0;
    int salesAccount = 0;
    QString taxTypeName;
    QDate from, to;
    QString yearLabel;
    QString firstNumber;
    bool numberProposed = true;
    Decimal royaltyPerTon;
    Decimal discountP, freight, other; // applied to every bill of the run
    struct Pass {
        int id = 0;
        Decimal weight, rate; // as the list shows them (the user may have changed them)
    };
    std::vector<Pass> passes; // the ticked ones, top to bottom
    std::function<void(int done)> progress;
};

// The figures of one cash bill: a line of weight at a rate with tax, less
// the material's GST and the royalty per ton when the tax type charges GST.
struct CashLine {
    Decimal basic;  // rate without tax, as computed
    Decimal amount; // weight x the basic price to three decimals, paise
};
CashLine CashLineOf(const Decimal& weight, const Decimal& rate, const Decimal& materialGstP, bool chargesGst,
                    const Decimal& royaltyPerTon);

// The run; *last, when given, receives the lines and totals of the last bill.
Result GenerateCashBills(Connection& cn, const CashBillRequest& rq, WorkingBill* last = nullptr);

} // namespace billrun
