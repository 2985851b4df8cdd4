/*
 * Fills and reads a dialog's printer box by printer name and makes the chosen printer current.
 * proposePrinters has to come before restorePrinter, which can only choose among entries already
 * listed. chosenPrinter reduces the box to a listed name or an empty text, and useChosenPrinter
 * selects that before a run.
 */
#include "PrinterChoice.h"

#include "PrintPrimitives.h"
#include "PrintRun.h"
#include "platform/print/Printers.h"

#include "platform/Ui.h"

#include <QComboBox>
#include <QPrintDialog>

namespace report_output {

namespace {

// The entry of that text, case ignored; -1 for none.
int entryOf(const QComboBox* box, const QString& text)
{
    return text.trimmed().isEmpty() ? -1 : box->findText(text.trimmed(), Qt::MatchFixedString);
}

void choose(QComboBox* box, int i)
{
    box->setCurrentIndex(i);
    if (box->isEditable())
        box->setEditText(box->itemText(i));
}

} // namespace

void proposePrinters(QComboBox* box)
{
    if (!box)
        return;
    FillPrinterCombo(box);
    if (box->currentIndex() < 0 && box->count() > 0)
        choose(box, 0);
}

QString defaultPrinter()
{
    const QString name = GetDefaultPrinterName().trimmed();
    // Returns the list's own spelling, not that of the setting, so the result can be compared with
    // the box's entries.
    for (const QString& p : Printers::names())
        if (!name.isEmpty() && p.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return {};
}

void restorePrinter(QComboBox* box, const QString& keptName)
{
    if (!box)
        return;
    const int i = entryOf(box, keptName);
    if (i >= 0)
        choose(box, i);
}

QString chosenPrinter(const QComboBox* box)
{
    if (!box)
        return {};
    // In an editable box the typed text decides, because the current index need not match it; a
    // list-only box has just its index.
    const int i = box->isEditable() ? entryOf(box, box->currentText()) : box->currentIndex();
    return i >= 0 ? box->itemText(i) : QString();
}

bool useChosenPrinter(const QComboBox* box, bool printing)
{
    // The printer is selected for a preview too, but a failure stops only a print.
    if (Printers::select(chosenPrinter(box)) || !printing)
        return true;
    // A default PrintRun supplies the message and title, so the wording matches runPrint's.
    const PrintRun run;
    Ui::MsgBox(run.noPrinterText, Ui::Icon::Exclamation, Ui::Buttons::Ok, run.title);
    return false;
}

bool askPrinter(QWidget* parent)
{
    QPrintDialog dlg(&Printers::current(), parent);
    dlg.setObjectName(QStringLiteral("PrintDialog"));
    const bool accepted = Ui::showModal(&dlg) == QDialog::Accepted;
    // The dialog works on the printer itself from the moment it is made: a
    // cancelled one leaves the current printer as it was.
    if (accepted)
        Printers::takeDialogChoice();
    else
        Printers::select(Printers::currentName());
    return accepted;
}

} // namespace report_output
