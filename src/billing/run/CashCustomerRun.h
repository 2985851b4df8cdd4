#pragma once
// Cash bills per cash customer from the unbilled inward royalty passes of a
// period: one bill of the older column set of Sale per ticked customer,
// booked on the cash account, one iled line per rate unit, material and
// pass rate (the two VAT parts of the material taken out of the pass rate),
// VAT, an octroi or loading charge and a round-off; the passes summed on
// its lines take the bill's number, and a pass no line would carry refuses
// the run. Tax invoices are numbered T00001 on, retail ones R00001 on;
// "Both" bills and numbers in the retail series it stores.
#include "billing/run/BillRun.h"
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <vector>

class Connection;

namespace billrun {

struct CashCustomerRow {
    int code = 0;
    QString name;
};

// The cash customers with unbilled passes that carry a pass number, by name.
std::vector<CashCustomerRow> CashCustomersToBill(Connection& cn, const QDate& from, const QDate& to, bool* ok = nullptr);

QString NextCashCustomerNumber(Connection& cn, QChar series, bool* ok = nullptr);

struct CashCustomerRequest {
    QChar series = QLatin1Char('R'); // 'T' tax invoices; 'R' retail invoices and "Both"
    QDate from, to, billDate, finYearFrom;
    QString taxTypeName; // of the table type
    int salesAccount = 0;
    QString businessType; // "T" and "B" bill per place; "B" leaves carting-only passes out
    Decimal loadingPerTon;
    QString firstNumber;
    bool numberProposed = true;
    struct Customer {
        int code = 0;
        QString name;
        bool totalQty = false; // bill Qty of every unbilled pass, else tqty of those with a pass number
        Decimal octroi;        // above 0: charged instead of the loading charge
    };
    std::vector<Customer> customers;
    std::function<void(int done)> progress;
};

// The line's rate: the pass rate less the VAT v in it, paise; 0 without a rate.
Decimal CashCustomerRate(const Decimal& passRate, const Decimal& vatPercent);

Result GenerateCashCustomerBills(Connection& cn, const CashCustomerRequest& rq);

} // namespace billrun
