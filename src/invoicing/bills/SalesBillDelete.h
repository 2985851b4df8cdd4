#pragma once
// Deleting a GST sales bill from the bill selection window, in one
// transaction, by the bill store's delete the entry window uses too: a bill
// registered with the e-invoice system (read again, locked) is refused; any
// other bill goes with its lines, and its challans become unbilled again.
#include <QString>

class Connection;

namespace invoices {

struct BillDeleteResult {
    bool deleted = false;
    QString message; // the refusal or the database's message; empty when deleted
    QString title;   // the message box's title
};

BillDeleteResult deleteSalesBill(Connection& cn, const QString& yearId, int billId);

} // namespace invoices
