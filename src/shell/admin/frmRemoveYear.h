#pragma once
// "Remove Year": deletes a year of a company (and its database when the
// database is the year's own). The year the program works in cannot be
// removed.
#include "YearListWindow.h"

class frmRemoveYear : public YearListWindow {
    Q_OBJECT
public:
    explicit frmRemoveYear(QWidget* parent = nullptr);

    void cmdDelete_Click();

protected:
    // Escape is Cancel: the window closes.
    void keyPressEvent(QKeyEvent* e) override;
};
