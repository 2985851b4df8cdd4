#pragma once
// The item lookup of the sales bill window: reads the year database unless
// Cn says otherwise; a double-click hands back the clicked cell. With
// PrefixSearch the list holds only the rows whose first column begins with
// the search text, listed again as the text changes.
#include "LookupWindow.h"

class frmNHelp : public LookupWindow {
    Q_OBJECT

public:
    explicit frmNHelp(QWidget* parent = nullptr);

    // When not 0, choosing a row also hands back this column's text in
    // HelpSelectedValue2.
    int SearchResult1Col = 0;
    // Qry is then "Select <first>,<others> From <table>" (no condition, no
    // order): each change of the search text lists the rows beginning with
    // it through the first column's index (lists::prefixQuery), and a text
    // that begins no row is not a message.
    bool PrefixSearch = false;

protected:
    void load() override;
    SqlCond openingQuery() override;
    bool beforeRowSearch(const QString& text) override;
    bool narrowing() const override { return PrefixSearch; }
    void handBack(int row, int col) override;

private:
    void placeAtTop();
    QString m_listed; // the text the list was last narrowed to
};
