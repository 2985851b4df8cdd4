/*
 * Copies the company fields of a login state into a plain CompanyIdentity value, which later
 * changes of the login do not reach; without an argument, ls() supplies the state.
 */
#include "CompanyIdentity.h"

#include "LoginState.h"

CompanyIdentity companyIdentity() { return companyIdentity(ls()); }

CompanyIdentity companyIdentity(const LoginState& s)
{
    CompanyIdentity c;
    c.name = s.CompanyName;
    c.add1 = s.CompanyAdd1;
    c.add2 = s.CompanyAdd2;
    c.add3 = s.CompanyAdd3;
    c.gstNo = s.CompanyGstNo;
    c.panNo = s.CompanyPanNo;
    c.phoneLine = s.CompanyPhoneLine;
    c.businessDetails = s.CompanyBusinessDtl;
    c.state = s.CompanyState;
    c.loc = s.CompanyLoc;
    c.pin = s.CompanyPin;
    return c;
}
