#pragma once
// The rules of the company master that need no window: the fixed list of
// states, the end of a financial year, and the company values of the login
// state that a company save refreshes.
#include <QDate>
#include <QStringList>

class Connection;

namespace company {

// The 35 states of the state box, in their order (spellings as kept).
const QStringList& StateNames();

// The last day of a financial year that starts on the date.
QDate FinancialYearEnd(const QDate& from);

// Reads the saved company row and refreshes the login-state values a company
// save refreshes: the address lines 1 and 2, the phone line, the three bill
// remarks, the data prefix, the portal address, login and password (as
// stored), the registered mobile, location, pin code, stock validation, PAN,
// business type and business details (trimmed), and what the printed
// documents and e-invoice files carry of the company: its name, third
// address line, GST number (trimmed), invoice prefix, state, royalty per
// ton, remark, data path, firm type and its challan-wise production and
// rate-with-tax flags. Done only for the company logged in to; false when
// its row cannot be read.
bool RefreshCompanyLoginValues(Connection& cn, int companyCode);

} // namespace company
