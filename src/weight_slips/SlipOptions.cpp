/*
 * Gathers the heading texts of the slips from the login state into one value: the company's
 * identity, the remark and the slip names.
 */
#include "SlipOptions.h"

#include "LoginState.h"

namespace slips {

SlipHeadingTexts SlipHeadingTexts::fromLogin()
{
    const LoginState& s = ls();
    SlipHeadingTexts h;
    static_cast<CompanyIdentity&>(h) = companyIdentity(s);
    h.remark = s.SlipAdd3;
    h.userName = s.LoginUserName;
    h.slipCompanyName = s.SlipCompanyName;
    h.slipAdd1 = s.SlipAdd1;
    h.slipAdd2 = s.SlipAdd2;
    return h;
}

} // namespace slips
