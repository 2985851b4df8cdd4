#pragma once
// The vehicle-number lookup of the weighbridge windows. Reads the local
// database unless Cn says otherwise; with MidSearch every change of the search
// text lists again only the rows whose first column contains it.
#include "LookupWindow.h"

class frmNHelpOffline : public LookupWindow {
    Q_OBJECT

public:
    explicit frmNHelpOffline(QWidget* parent = nullptr);

    bool MidSearch = false;
    // An extra condition of the narrowing query (no WHERE or AND), with its
    // values.
    SqlCond FilterHelp;

protected:
    void load() override;
    bool beforeRowSearch(const QString& text) override;
    bool narrowing() const override { return MidSearch; }
    void handBack(int row, int col) override;
    void choose(bool fromGrid, int row, int col) override;
};
