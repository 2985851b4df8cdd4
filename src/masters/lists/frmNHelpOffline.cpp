/*
 * Adds narrowing by query and a whole-row result, HelpSelectedRow, to LookupWindow.
 */
#include "frmNHelpOffline.h"

#include "ListRules.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"

namespace {
LookupWindow::Traits offlineTraits()
{
    LookupWindow::Traits t;
    t.dotClears = true;
    t.codes = true; // vehicle numbers
    t.notFound = LookupWindow::NotFound::UnlessNarrowing;
    return t;
}
} // namespace

frmNHelpOffline::frmNHelpOffline(QWidget* parent) : LookupWindow(offlineTraits(), parent)
{
    setObjectName(QStringLiteral("frmNHelpOffline"));
}

void frmNHelpOffline::load()
{
    ls().HelpSelectedRow.clear();
    LookupWindow::load();
}

bool frmNHelpOffline::beforeRowSearch(const QString& text)
{
    // Each text builds its query afresh from Qry, so deleting a character widens the list again.
    if (MidSearch)
        LoadGrid(lists::containmentQuery(Qry, text.trimmed(), FilterHelp, connection().dialect()));
    return true;
}

void frmNHelpOffline::handBack(int row, int col)
{
    LookupWindow::handBack(row, col);
    ls().HelpSelectedRow = grid()->gridModel()->rowTexts(row);
}

void frmNHelpOffline::choose(bool fromGrid, int row, int col)
{
    // A choice from the grid drops the extra condition before the base handles it; any other
    // choice keeps it for later narrowing.
    if (fromGrid)
        FilterHelp = SqlCond();
    LookupWindow::choose(fromGrid, row, col);
}
