#pragma once
// How the pass windows open the windows their buttons lead to: a window of
// the registry modeless inside the main window. (Slip dialogs open modal
// through showPrintDialog, contracts/SlipPrintRequest.h.)
#include "core/contracts/DrillDown.h"

#include <QString>

class QWidget;

namespace passes {

// Shows a window modeless inside the main window (a dialog as a window of its
// own above it); it is deleted when closed.
void showModeless(QWidget* w);
// Creates the registry's entry window of that name, gives it the user's own
// rights there, as its menu entry does, and shows it modeless: the
// weighbridge windows open each other so.
void openModeless(const QString& name);

} // namespace passes
