#include "frmNHelp.h"

#include "ListRules.h"
#include "LoginState.h"
#include "grid/Grid.h"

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
    t.notFound = LookupWindow::NotFound::UnlessNarrowing;
    return t;
}
} // namespace

frmNHelp::frmNHelp(QWidget* parent) : LookupWindow(itemTraits(), parent)
{
    setObjectName(QStringLiteral("frmNHelp"));
}

void frmNHelp::load()
{
    ls().HelpSelectedValue2.clear();
    LookupWindow::load();
    placeAtTop();
}

void frmNHelp::placeAtTop()
{
    if (frmtop > 0) {
        const double tpp = 1440.0 / std::max(logicalDpiY(), 1);
        move(x(), int(frmtop / tpp));
    }
}

SqlCond frmNHelp::openingQuery()
{
    if (!PrefixSearch)
        return Qry;
    m_listed = lists::cutAtBracket(KeyString).trimmed().toUpper();
    return lists::prefixQuery(Qry, m_listed);
}

bool frmNHelp::beforeRowSearch(const QString& text)
{
    const QString wanted = text.trimmed().toUpper();
    if (PrefixSearch && wanted != m_listed) {
        m_listed = wanted;
        LoadGrid(lists::prefixQuery(Qry, wanted));
        placeAtTop();
    }
    return true;
}

void frmNHelp::handBack(int row, int col)
{
    LookupWindow::handBack(row, col);
    if (SearchResult1Col != 0)
        ls().HelpSelectedValue2 = grid()->textMatrix(row, SearchResult1Col);
}
