/*
 * Sets up LookupWindow for the year database and can hand back a second column's text through
 * HelpSelectedValue2.
 */
#include "frmNHelp.h"

#include "core/LoginState.h"
#include "platform/grid/Grid.h"

#include <QWidget>

namespace {
LookupWindow::Traits itemTraits()
{
    LookupWindow::Traits t;
    t.conn = LookupWindow::DefaultConn::Year;
    t.leftOffsetTwips = 8000;
    t.hideSearchColumn = false;
    t.cutKeyString = true;
    t.clickTakesCell = true;
    return t;
}
} // namespace

frmNHelp::frmNHelp(QWidget* parent) : LookupWindow(itemTraits(), parent)
{
    setObjectName(QStringLiteral("frmNHelp"));
}

void frmNHelp::load()
{
    // Cleared first, so an earlier lookup's value does not outlast this load.
    ls().HelpSelectedValue2.clear();
    LookupWindow::load();
    // Zero keeps the height set by the base; 3000 twips at 96 dpi gives 200 pixels.
    if (frmtop > 0) {
        const double tpp = 1440.0 / std::max(logicalDpiY(), 1);
        move(x(), int(frmtop / tpp));
    }
}

void frmNHelp::handBack(int row, int col)
{
    LookupWindow::handBack(row, col);
    if (SearchResult1Col != 0)
        ls().HelpSelectedValue2 = grid()->textMatrix(row, SearchResult1Col);
}
