/*
 * Runs one query and fills a grid from it before returning. Opening, querying and reading can each
 * fail; all three failures empty the grid and end in the same message.
 */
#include "ListQuery.h"

#include "ListRules.h"
#include "core/entry/WaitCursor.h"
#include "platform/Connection.h"
#include "platform/ConnectionLoss.h"
#include "platform/grid/Grid.h"

#include <QSqlError>
#include <QSqlQuery>

namespace lists {

bool runIntoGrid(Grid& grid, Connection& cn, const SqlCond& query)
{
    QString code;
    QString text;
    {
        // The inner block ends the wait cursor before the error message opens.
        WaitCursor wait;
        grid.gridModel()->clearData();
        bool ok = cn.ensureOpen();
        if (ok) {
            QSqlQuery q = cn.query(query.sql, query.values, &ok);
            if (ok && grid.fill(q, &text))
                return true;
            // The query ran but its rows could not all be read: the text comes from the query's
            // error, and the code stays empty.
            if (ok && q.lastError().isValid())
                text = platform::failedReadMessage(cn, q.lastError());
        }
        if (!ok) {
            code = cn.errorCode();
            text = cn.errorText();
        }
        grid.setRows(1);
        grid.setCols(0);
    }
    showQueryError(code, text);
    return false;
}

} // namespace lists
