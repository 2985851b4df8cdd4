#pragma once
// Deleting a GST sales bill from the bill selection window: a bill registered
// with the e-invoice system is refused, as the entry window refuses it; any
// other bill goes with its lines, and its challans become unbilled again
// ("-"), found by the bill's own year and number, all in one transaction.
#include <QString>

class Connection;

namespace invoices {

struct BillDeleteResult {
    bool deleted = false;
    QString message; // the refusal or the database's message; empty when deleted
    QString title;   // the message box's title
};

BillDeleteResult deleteSalesBill(Connection& cn, const QString& yearId, int billId);

// The refusal of a registered bill, naming its acknowledgement number.
QString uploadedBillText(const QString& ackNo);

} // namespace invoices
