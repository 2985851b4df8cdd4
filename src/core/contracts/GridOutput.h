#pragma once
// What a window hands to the output windows of a report grid: the print
// dialog, the export, the grid format and direct grid printing. One request
// for all four; each window reads what it needs.
#include "Contract.h"
#include "platform/grid/Grid.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace contracts {

// The entries of continuous printing (the calling window's list of parties):
// select(i) makes the caller rebuild its grid for entry i.
struct ReportEntries {
    QStringList names;
    std::function<void(int)> select;
    bool isEmpty() const { return names.isEmpty() || !select; }
};

// What a report asks of its printed pages beyond the dialog's options.
struct PrintFlags {
    bool continueNote = true;        // "Continue to Page n" at the foot of full pages
    bool ledgerTitles = false;       // continuous printing titles each listing "Ledger of " + entry
    bool boldParameterLines = false; // the further heading lines bold, a point larger
};

struct GridOutputRequest {
    QPointer<Grid> grid;    // the report grid (row 0 the captions)
    QString report{};       // the report key: the calling window's name
    QString title{};        // the title line under the company heading
    QString parameter{};    // a heading line under the title
    QStringList parameters{}; // further heading lines; blank ones are left out
    QString dbc{};          // export only: "SALE" names the plain sheet "Sales Report"
    ReportEntries entries{};  // print dialog only: continuous printing
    PrintFlags print{};     // print dialog only
};

enum class GridOutput {
    Print,       // frmPrintOption
    Export,      // frmExport
    Format,      // frmGridFormat
    DirectPrint, // frmFlxGridPrint
};

QString windowName(GridOutput which);

// What an export given up by its Cancel tells: no file was written (the
// export windows and the record list's copy alike).
QString exportCancelledText();

// Shows the output window modally with the request; false when it could not
// be opened (the user has been told).
bool showGridOutput(GridOutput which, const GridOutputRequest& request, QWidget* parent);

} // namespace contracts
