/*
 * Maps each kind of grid output to its registered window name and opens that window modally with
 * the shared request.
 */
#include "GridOutput.h"

namespace contracts {

QString windowName(GridOutput which)
{
    switch (which) {
    case GridOutput::Print: return QStringLiteral("frmPrintOption");
    case GridOutput::Export: return QStringLiteral("frmExport");
    case GridOutput::Format: return QStringLiteral("frmGridFormat");
    case GridOutput::DirectPrint: return QStringLiteral("frmFlxGridPrint");
    }
    // Reached only by a value outside the cases above; a new enumerator needs its own case.
    return {};
}

QString exportCancelledText() { return QStringLiteral("Export Cancelled. No file was written."); }

bool showGridOutput(GridOutput which, const GridOutputRequest& request, QWidget* parent)
{
    return showModal(windowName(which), request, parent);
}

} // namespace contracts
