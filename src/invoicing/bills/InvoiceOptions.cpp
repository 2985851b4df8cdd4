#include "InvoiceOptions.h"

#include "LoginState.h"

namespace invoices {

InvoiceCompany InvoiceCompany::fromLogin()
{
    const LoginState& s = ls();
    InvoiceCompany c;
    c.name = s.CompanyName;
    c.add1 = s.CompanyAdd1;
    c.add2 = s.CompanyAdd2;
    c.add3 = s.CompanyAdd3;
    c.phoneLine = s.CompanyPhoneLine;
    c.businessDetails = s.CompanyBusinessDtl;
    c.gstNo = s.CompanyGstNo;
    c.panNo = s.CompanyPanNo;
    c.remark1 = s.BillRemark1;
    c.remark2 = s.BillRemark2;
    c.remark3 = s.BillRemark3;
    return c;
}

} // namespace invoices
