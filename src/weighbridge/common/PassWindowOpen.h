#pragma once
// How the pass windows open the windows their buttons lead to: a window of
// the registry modeless inside the main window, and a slip dialog modal with
// the members the slip needs.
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

// The members of a slip dialog over RoyaltyPass.
struct SlipMembers {
    QString printingName, billType, dbc;
    QString filter;    // the rows the dialog offers
    QString invString; // the serial shown
};
// Opens the slip dialog of that name modal over the parent; false when no
// such dialog is registered.
bool showSlipDialog(QWidget* parent, const QString& dialogName, const SlipMembers& m);

} // namespace passes
