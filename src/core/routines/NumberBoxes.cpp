/*
 * Ties boxes on screen to the number matching of DocNumbers. numberEntry turns a box's text into a
 * list position, trying the cheapest and most exact answer first, and numberShown turns that
 * position back into the stored text. refusedTooLong reads a box of either kind through boxText
 * and shows the refusal itself, so its caller only has to stop on true.
 */
#include "NumberBoxes.h"

#include "ComboAutoComplete.h"
#include "DocNumbers.h"
#include "platform/NumberList.h"
#include "platform/TypedText.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// A null pointer or another kind of widget reads as empty text.
QString boxText(const QWidget* box)
{
    if (const auto* c = qobject_cast<const QComboBox*>(box))
        return c->currentText();
    if (const auto* e = qobject_cast<const QLineEdit*>(box))
        return e->text();
    return {};
}

} // namespace

QComboBox* newNumberListBox(QWidget* parent, const char* name, bool typeAhead)
{
    QComboBox* box = newListBox(parent, name, typeAhead);
    keepsNoInvisibleMarks(box);
    return box;
}

int numberEntry(const QComboBox* box)
{
    const QString text = box->currentText();
    if (text.trimmed().isEmpty())
        return -1;
    const int current = box->currentIndex();
    // The current entry is tried before the search because a text may be listed twice: with the
    // second of two equal entries chosen, findText would give the first.
    if (current >= 0 && box->itemText(current) == text)
        return current;
    if (const int exact = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive); exact >= 0)
        return exact;
    // A year's numbers are read from the box's own list, none made twice.
    if (const auto* listed = qobject_cast<const NumberListModel*>(box->model()))
        return int(indexOfNumber(listed->list(), text));
    // The search asks for texts by position, so a box with any other model is read without copying
    // its entries into a list.
    return int(indexOfNumber(
        box->count(), [box](qsizetype i) { return box->itemText(int(i)); }, text));
}

QString numberShown(const QComboBox* box)
{
    const int at = numberEntry(box);
    return at >= 0 ? box->itemText(at) : box->currentText();
}

bool refusedTooLong(QWidget* box, const QString& caption, bool focusBack)
{
    const QString text = box ? boxText(box) : QString();
    if (!SerialTooLong(text))
        return false;
    Ui::MsgBox(SerialTooLongMessage(caption, text), Ui::Icon::Critical, Ui::Buttons::Ok,
               QStringLiteral("Invalid ") + caption);
    if (focusBack)
        box->setFocus();
    return true;
}
