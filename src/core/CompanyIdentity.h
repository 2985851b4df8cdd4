#pragma once
// The logged-in company as its printed pages and its e-invoice data name it:
// name, address lines, tax numbers, phone line, line of business and place.
// Read from the login state in one place; the invoice, the slips, the report
// heading and the e-invoice seller take it from here.
#include <QString>

struct LoginState;

struct CompanyIdentity {
    QString name;
    QString add1, add2, add3;
    QString gstNo, panNo;
    QString phoneLine;       // "Phone No.: ..." or ""
    QString businessDetails; // the line of business under the name
    QString state, loc, pin;
};

// The company of the login (ls() when none is given).
CompanyIdentity companyIdentity();
CompanyIdentity companyIdentity(const LoginState& s);
