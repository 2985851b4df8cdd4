/*
 * Runs a report's build callback against a table whose output a renderer puts into a grid model
 * made just for the call.
 */
#include "ReportFill.h"

#include "platform/grid/GridModel.h"
#include "reports/framework/ReportRender.h"

#include <cstdio>

namespace bench {

bool fillReport(const std::function<bool(reports::ReportTable& out, QString* error)>& build, int columns, qint64* rows)
{
    GridModel m;
    m.setCols(columns);
    QString error;
    bool ok = false;
    {
        reports::GridRenderer renderer(m);
        reports::ReportTable out(columns);
        renderer.follow(out);
        ok = build(out, &error);
        out.flush();
    }
    // By now the scope above has ended the table and the renderer.
    if (!ok)
        std::fprintf(stderr, "the report failed: %s\n", qPrintable(error));
    *rows = m.rows() - m.fixedRows();
    return ok;
}

} // namespace bench
