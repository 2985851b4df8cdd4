#pragma once
// The GST purchase register over the older purchase bills (Purc, document
// code "PURC"): one row for every bill and every rate slot of it that
// carries a taxable amount, with the supplier's GSTIN and place of supply,
// the slot's rate and its CGST, SGST and IGST, and a grand total.
#include "ReturnClass.h"

#include <QDate>

class Connection;
class Dialect;

namespace older_reports {

struct PurchaseRegisterFilter {
    QDate from, to;
    qint64 supplier = 0; // PCode; 0: every supplier
    qint64 taxType = -1; // GstType.Type; negative: every type
    ReturnClass returnClass = ReturnClass::B2B;
};

// The bills as one query: the bills' columns, the supplier's and its
// state's, then the seven rate slots, in the numbers' order of the entries.
SqlCond purchaseRegisterQuery(const Dialect& d, const PurchaseRegisterFilter& f);

bool buildPurchaseRegister(Connection& cn, const PurchaseRegisterFilter& f, reports::ReportTable& out, QString* error);

} // namespace older_reports
