/*
 * Sets up LookupWindow for truck numbers on the year database. With IsItemViewHelp set,
 * beforeRowSearch() refills the grid from truckQuery() and returns false; otherwise it returns
 * true and leaves the grid alone.
 */
#include "frmNHelp2.h"

#include "ListRules.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"

#include <QSqlQuery>

namespace {
LookupWindow::Traits truckTraits()
{
    LookupWindow::Traits t;
    t.conn = LookupWindow::DefaultConn::AlwaysYear;
    t.leftOffsetTwips = 8000;
    t.notFound = LookupWindow::NotFound::Never;
    t.codes = true; // truck numbers
    return t;
}
} // namespace

frmNHelp2::frmNHelp2(QWidget* parent) : LookupWindow(truckTraits(), parent)
{
    setObjectName(QStringLiteral("frmNHelp2"));
}

SqlCond frmNHelp2::truckQuery(const QString& text, const Dialect& d)
{
    // The typed text travels as a bound value, and ESCAPE makes the backslash the pattern's escape
    // sign.
    return SqlCond(QStringLiteral("Select TrNo From Tmast where ") + d.ciLike(QStringLiteral("TrNo"))
                       + QStringLiteral(" ESCAPE '\\' Order By TrNo"),
                   {lists::containsPattern(text)});
}

bool frmNHelp2::beforeRowSearch(const QString& text)
{
    if (!IsItemViewHelp)
        return true;
    // An empty text keeps the rows already listed.
    if (text.isEmpty())
        return false;
    // Errors of the truck list are not shown.
    Connection& cn = CnYear();
    Grid* g = grid();
    // Cleared before the query, so a failed one leaves no old trucks showing.
    g->gridModel()->clearData();
    bool ok = false;
    const SqlCond q = truckQuery(text, cn.dialect());
    QSqlQuery rs = cn.query(q.sql, q.values, &ok);
    if (ok && g->fill(rs))
        g->autoSize();
    return false;
}
