#pragma once
// What a window hands the print dialog it opens for its documents: the slip
// dialogs of the weighbridge windows now, the invoice print dialogs later.
// Opener and dialog share this one struct, so a member spelt wrong does not
// compile, and the documents offered travel as typed values (SlipFilter),
// never as SQL text.
//
//   SlipPrintRequest r;
//   r.PrintingName = "Royal";           // the dialog's settings key
//   r.BillType = "Royal";
//   r.xDbc = "RCHL";
//   r.strFltr = {.dbc = "RCHL", .yearId = ls().YearCode, .from = d.addDays(-3), .to = d};
//   r.InvString = txtInvNo->text();
//   showPrintDialog(this, "frmWtPrint", r);
#include "core/routines/SqlCond.h"

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

// The documents a print dialog offers; each value that is set narrows them.
// The columns are those every document table of the dialogs has: dbc,
// YearId, Date and PrintStatus.
struct SlipFilter {
    QString dbc;                   // document code; empty: every code
    std::optional<QString> yearId; // the year code; unset: every year
    QDate from{}, to{};            // the date window, both days included; invalid: open on that side
    bool unprintedOnly = false;    // only the documents not yet marked printed

    // The condition with its values bound; empty when nothing is set.
    SqlCond condition() const;
    friend bool operator==(const SlipFilter&, const SlipFilter&) = default;
};

struct SlipPrintRequest {
    QString PrintingName; // the settings key of the dialog's saved settings
    QString FileName;     // the source table as the opener names it; no dialog reads it
    QString BillType;     // which documents the run reads; a value the dialog does not know prints nothing
    QString xDbc;         // document code: the settings row and the wording
    SlipFilter strFltr;   // the documents offered
    QString InvString;    // the opener's current number, preselected
    QDate BillDate;       // invoice dialogs: the bill's date
    QString PRBook;       // invoice dialogs: the book printed from
    friend bool operator==(const SlipPrintRequest&, const SlipPrintRequest&) = default;
};

// Implemented by every print dialog that takes the request; the opener finds
// it with dynamic_cast after creating the dialog through the window registry.
class SlipPrintWindow {
public:
    virtual ~SlipPrintWindow() = default;
    // Set before the dialog is shown.
    virtual void setSlipPrint(const SlipPrintRequest& request) = 0;
};

// Creates the registry's dialog of that name, hands it the request and shows
// it modal over the parent; it is gone when this returns. False (after the
// registry said so) when no such dialog is registered.
bool showPrintDialog(QWidget* parent, const QString& dialogName, const SlipPrintRequest& request);
