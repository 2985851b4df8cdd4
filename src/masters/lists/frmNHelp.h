#pragma once
// The item lookup of the sales bill window: reads the year database unless
// Cn says otherwise; a double-click hands back the clicked cell.
#include "LookupWindow.h"

class frmNHelp : public LookupWindow {
    Q_OBJECT

public:
    explicit frmNHelp(QWidget* parent = nullptr);

    // When not 0, choosing a row also hands back this column's text in
    // HelpSelectedValue2.
    int SearchResult1Col = 0;

protected:
    void load() override;
    void handBack(int row, int col) override;
};
