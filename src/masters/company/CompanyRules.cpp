#include "CompanyRules.h"

#include "Connection.h"
#include "LoginState.h"
#include "entry/Recordset.h"
#include "routines/DataAccess.h"

namespace company {

const QStringList& StateNames()
{
    static const QStringList names = {
        QStringLiteral("Andaman and Nicobar Islands"), QStringLiteral("Andhra Pradesh"),
        QStringLiteral("Arunachal Pradesh"), QStringLiteral("Assam"), QStringLiteral("Bihar"),
        QStringLiteral("Chandigarh"), QStringLiteral("Chattisgarh"), QStringLiteral("Dadra and Nagar Haveli"),
        QStringLiteral("Daman And  Diu"), QStringLiteral("Delhi"), QStringLiteral("Goa"), QStringLiteral("Gujarat"),
        QStringLiteral("Haryana"), QStringLiteral("Himachal Pradesh"), QStringLiteral("Jammu And Kashmir"),
        QStringLiteral("Jharkand"), QStringLiteral("Karnataka"), QStringLiteral("Kerala"),
        QStringLiteral("Lakshadweep"), QStringLiteral("Madhya Pradesh"), QStringLiteral("Maharastra"),
        QStringLiteral("Manipur"), QStringLiteral("Meghalaya"), QStringLiteral("Mizoram"), QStringLiteral("Nagaland"),
        QStringLiteral("Orissa"), QStringLiteral("Pondichery"), QStringLiteral("Punjab"), QStringLiteral("Rajasthan"),
        QStringLiteral("Sikkim"), QStringLiteral("Tamil Nadu"), QStringLiteral("Tripura"),
        QStringLiteral("Uttar Pradesh"), QStringLiteral("Uttaranchal"), QStringLiteral("West Bengal"),
    };
    return names;
}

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
    return true;
}

} // namespace company
