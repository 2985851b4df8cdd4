#pragma once
// How the pass windows open the windows their buttons lead to: a window of
// the registry modeless inside the main window. (Slip dialogs open modal
// through showPrintDialog, contracts/SlipPrintRequest.h.)
#include <QString>
#include <QVariantMap>

class QWidget;

namespace passes {

// Shows a window modeless inside the main window (a dialog as a window of its
// own above it); it is deleted when closed.
void showModeless(QWidget* w);
// Creates the registry's window of that name, sets its members and shows it
// modeless.
void openModeless(const QString& name, const QVariantMap& members);

} // namespace passes
