/*
 * Copies the login state into the company block: the shared identity into the base part, then the
 * bill remarks.
 */
#include "InvoiceOptions.h"

#include "core/LoginState.h"

namespace invoices {

InvoiceCompany InvoiceCompany::fromLogin()
{
    const LoginState& s = ls();
    InvoiceCompany c;
    static_cast<CompanyIdentity&>(c) = companyIdentity(s);
    c.remark1 = s.BillRemark1;
    c.remark2 = s.BillRemark2;
    c.remark3 = s.BillRemark3;
    return c;
}

} // namespace invoices
