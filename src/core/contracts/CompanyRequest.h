#pragma once
// What the login and the main window hand the new-year window: the company
// whose year is to be made.
#include <QString>

namespace contracts {

struct CompanyRequest {
    QString CName; // the company's name, shown in the window
    int CCode = 0; // its code
};

} // namespace contracts
