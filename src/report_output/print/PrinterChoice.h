#pragma once
// The printer box of every print dialog, one rule for all of them: the
// printers are listed with the system's default printer proposed; a dialog
// keeps the printer chosen by its name, never by its place in the list (a
// printer added or taken away moves the others); a kept printer that is no
// longer listed leaves the default proposed.
#include <QString>

class QComboBox;
class QWidget;

namespace report_output {

// Lists the printers and proposes the default one (FillPrinterCombo), else
// the first.
void proposePrinters(QComboBox* box);
// The system's default printer as the printer list writes it; "" when it
// names none of the list.
QString defaultPrinter();
// The printer kept by its name: chosen when the list holds it (case
// ignored); a name no longer listed, or none, leaves the proposal as it is.
void restorePrinter(QComboBox* box, const QString& keptName);
// The printer the box names, as the list writes it: what a dialog keeps and
// prints on; "" when the box names no printer of the list.
QString chosenPrinter(const QComboBox* box);
// Makes the printer the box names current for a run of its dialog. A box
// that names no printer of the list (a name typed that is not there) has no
// printer to print on: a print says so and gives false, rather than going to
// the printer an earlier job used.
bool useChosenPrinter(const QComboBox* box, bool printing);
// The system's printer dialog (objectName "PrintDialog") on the current
// printer: the printer chosen there becomes the current one, its output set
// anew; a printer the program does not list leaves the current one as it
// was. False when the dialog was cancelled.
bool askPrinter(QWidget* parent);

} // namespace report_output
