#pragma once
// "Change Company or Year": switches the running program to another company
// and year without a new login, and closes every other open window.
#include "YearListWindow.h"

class frmChangeYear : public YearListWindow {
    Q_OBJECT
public:
    explicit frmChangeYear(QWidget* parent = nullptr);

    void cmdOk_Click();
};
