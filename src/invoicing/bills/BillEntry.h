#pragma once
// A bill as the print lists offer it: its number, and its key, by which it
// is read (two bills may carry one number).
#include <QString>

namespace invoices {

struct BillEntry {
    int id = 0;
    QString number;
};

} // namespace invoices
