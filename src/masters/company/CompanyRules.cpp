/*
 * Holds company rules that work without a window: the state list, the year end, and the reload of
 * the login state for the company in use. The reload reads the row back from the database, so the
 * session works with what is stored there.
 */
#include "CompanyRules.h"

#include "core/LoginState.h"
#include "core/StartingMasters.h"
#include "core/entry/Recordset.h"
#include "core/routines/DataAccess.h"
#include "platform/Connection.h"

namespace company {

const QStringList& StateNames()
{
    // Built from IndianStates() at the first call and then kept, so the returned reference stays
    // valid and later calls reuse the same list.
    static const QStringList names = [] {
        QStringList l;
        for (const StateRow& s : IndianStates())
            l << QString::fromUtf8(s.name);
        return l;
    }();
    return names;
}

// A year from 1 April 2024 ends on 31 March 2025: one year on, then one day back. An invalid date
// gives an invalid date back.
QDate FinancialYearEnd(const QDate& from) { return from.isValid() ? from.addYears(1).addDays(-1) : QDate(); }

bool RefreshCompanyLoginValues(Connection& cn, int companyCode)
{
    LoginState& s = ls();
    if (companyCode != s.CompanyCode)
        return true; // another company: the login's values stay
    Recordset r;
    if (!r.open(cn, SqlCond(QStringLiteral("SELECT * FROM CompanyMast WHERE CCode = ?"), {companyCode}), 1) ||
        r.eof())
        return false;
    // Values are assigned only once the row has been read, so a failed or empty read leaves the
    // login state as it was. A blank CName is skipped and keeps the earlier company name, while
    // other blank texts overwrite theirs.
    s.CompanyAdd1 = r.text(QStringLiteral("Add1"));
    s.CompanyAdd2 = r.text(QStringLiteral("Add2"));
    s.CompanyPhoneLine = PhoneLineOf(r.text(QStringLiteral("Phone")));
    s.BillRemark1 = r.text(QStringLiteral("BRmk1"));
    s.BillRemark2 = r.text(QStringLiteral("BRmk2"));
    s.BillRemark3 = r.text(QStringLiteral("BRmk3"));
    s.CompanyDataPrefix = r.text(QStringLiteral("DataPrefix"));
    s.CompanyWebLink = r.text(QStringLiteral("WebLink"));
    s.CompanyWebPw = r.text(QStringLiteral("WebPw"));
    s.CompanyWebLogin = r.text(QStringLiteral("WebLogin"));
    s.CompanyPlace = r.text(QStringLiteral("Place"));
    s.CompanyLoc = r.text(QStringLiteral("Loc"));
    s.CompanyPin = r.text(QStringLiteral("Pin"));
    s.CompanyStockValidation = FlagValue(r.value(QStringLiteral("StockValidation")));
    s.CompanyPanNo = r.text(QStringLiteral("PanNo"));
    s.CompanyBusinessType = r.text(QStringLiteral("BusinessType"));
    s.CompanyBusinessDtl = r.text(QStringLiteral("BusinessDtl")).trimmed();
    // What slips, invoices and e-invoice files print of the company takes
    // the saved values at once, not at the next login.
    if (const QString name = r.text(QStringLiteral("CName")).trimmed(); !name.isEmpty())
        s.CompanyName = name;
    s.CompanyAdd3 = r.text(QStringLiteral("Add3"));
    s.CompanyGstNo = r.text(QStringLiteral("GSTNo")).trimmed();
    s.CompanyPrefix = r.text(QStringLiteral("Prefix"));
    s.CompanyState = r.text(QStringLiteral("State"));
    // Text that is blank or not a number becomes 0 here, without an error.
    s.CompanyUperT = r.text(QStringLiteral("UperT")).trimmed().toDouble();
    s.CompanyRmk = r.text(QStringLiteral("Rmk"));
    s.CompanyDataPath = r.text(QStringLiteral("DataPath"));
    s.CompanyFirmType = r.text(QStringLiteral("FirmType"));
    s.CompanyChlWiseProd = FlagValue(r.value(QStringLiteral("ChlWiseProd")));
    s.CompanyRateWithTax = FlagValue(r.value(QStringLiteral("RateWithTax")));
    return true;
}

} // namespace company
