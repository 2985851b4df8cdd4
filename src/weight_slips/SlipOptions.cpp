#include "SlipOptions.h"

#include "LoginState.h"

namespace slips {

double cmToTwips(double cm)
{
    return cm * 1440.0 / 2.54;
}

SlipHeadingTexts SlipHeadingTexts::fromLogin()
{
    const LoginState& s = ls();
    return {s.SlipAdd3,     s.CompanyName,     s.CompanyAdd1,        s.CompanyAdd2,  s.CompanyGstNo,
            s.CompanyPanNo, s.CompanyPhoneLine, s.CompanyBusinessDtl, s.LoginUserName,
            s.SlipCompanyName, s.SlipAdd1,  s.SlipAdd2};
}

} // namespace slips
