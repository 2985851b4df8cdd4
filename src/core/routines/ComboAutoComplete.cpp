/*
 * Completes the text of a combo box against its list while a person types. The event filter
 * catches key presses, notes the letters as typed in m_typed, and passes the character to
 * ComboAutoComplete, which sets the key to 0 if it found an entry. The filter then swallows the
 * event; otherwise the box handles the key itself. The completed tail is kept selected, and that
 * selection is how the next key press tells typed text from completed text. TypedText uses m_typed
 * to give back the typed letter case.
 */
#include "ComboAutoComplete.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
void moveToNextControl(QComboBox* combo)
{
    // As a Tab pressed in the box: the window moves the focus on.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent returns after the event is handled, so an event on the stack will do; postEvent
    // would need one on the heap.
    QApplication::sendEvent(combo, &tab);
}

// Length of the text left of the caret (the start of the selection, when the
// completed tail is selected).
int caretPosition(const QLineEdit* e)
{
    // With "MAHARASHTRA" shown after typing "ma", the selection starts at 2, so 2 is returned even
    // though the cursor sits at the end.
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

// The text with each letter in the case `typed` has it in at that place,
// where the two are the same letter.
QString inTypedCase(const QString& text, const QString& typed)
{
    // "MAHARASHTRA" with "maha" gives "mahaRASHTRA". Places where the letters differ, or past the
    // shorter text, keep what the box shows.
    QString out = text;
    for (qsizetype i = 0; i < out.size() && i < typed.size(); ++i)
        if (out.at(i) != typed.at(i) && out.at(i).toCaseFolded() == typed.at(i).toCaseFolded())
            out[i] = typed.at(i);
    return out;
}
} // namespace

void ComboAutoComplete(QComboBox* combo, int& key, bool refresh)
{
    if (!combo)
        return;
    QLineEdit* edit = combo->lineEdit();
    if (refresh) {
        if (!edit || edit->text().isEmpty())
            return;
        const QString text = edit->text();
        // Steps back before the last character and feeds that character in again: "ABC" becomes
        // "AB" plus "C", so the whole text is looked up. The local variable keeps the caller's key
        // unchanged.
        edit->setCursorPosition(text.size() - 1);
        int last = text.at(text.size() - 1).unicode();
        ComboAutoComplete(combo, last, false);
        return;
    }
    // Tested before the line edit is, so Enter also moves on from a box that is not editable. The
    // key stays 13.
    if (key == 13) {
        moveToNextControl(combo);
        return;
    }
    // Control characters such as Backspace (8) and Delete (127) are left to the line edit;
    // completing after them would put the erased text back.
    if (!edit || key < 32 || key == 127)
        return;
    const QString typed = edit->text().left(caretPosition(edit)) + QChar(char16_t(key));
    const int i = combo->findText(typed, Qt::MatchStartsWith);
    if (i < 0)
        return;
    const QString entry = combo->itemText(i);
    // The order matters: choosing the index and setting the text both disturb the selection, so it
    // is set last. For "ma" and "MAHARASHTRA" it starts at 2 and covers 11 - 2 = 9 characters.
    combo->setCurrentIndex(i);
    edit->setText(entry);
    edit->setSelection(int(typed.size()), int(entry.size() - typed.size()));
    key = 0;
}

void installComboAutoComplete(QComboBox* combo)
{
    // The filter is a direct child of the combo box, so finding one means the behaviour is already
    // installed.
    if (!combo || combo->findChild<ComboAutoCompleteFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    if (combo->isEditable()) {
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    combo->installEventFilter(new ComboAutoCompleteFilter(combo));
}

ComboAutoCompleteFilter::ComboAutoCompleteFilter(QComboBox* combo) : QObject(combo) {}

bool ComboAutoCompleteFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* combo = qobject_cast<QComboBox*>(watched);
    // Starts from the text already in the box, so that text keeps its own case until something is
    // typed.
    if (combo && event->type() == QEvent::FocusIn)
        m_typed = combo->currentText();
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    // Ctrl and Alt combinations are shortcuts, not text, and go on to the box.
    if (!combo || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        int key = 13;
        ComboAutoComplete(combo, key);
        return true; // an editable box would otherwise act on Enter too
    }
    const QString text = ke->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    // The letters before the caret as they were typed, then this one.
    if (const QLineEdit* edit = combo->lineEdit()) {
        const int caret = caretPosition(edit);
        const int afterSelection = edit->hasSelectedText() ? edit->selectionEnd() : caret;
        // Must run before ComboAutoComplete changes the text. After "mah", with "MAHARASHTRA"
        // shown and its tail selected, typing "a" gives "mah" + "a" + nothing, as the selection
        // reached the end.
        m_typed = inTypedCase(edit->text().left(caret), m_typed) + text + edit->text().mid(afterSelection);
    }
    int key = text.at(0).unicode();
    ComboAutoComplete(combo, key);
    // A key that is not 0 matched no entry; returning false lets the box insert the character
    // itself.
    return key == 0;
}

QString TypedText(const QComboBox* combo)
{
    const auto* f = combo->findChild<ComboAutoCompleteFilter*>(QString(), Qt::FindDirectChildrenOnly);
    return f ? inTypedCase(combo->currentText(), f->typed()) : combo->currentText();
}

QComboBox* newListBox(QWidget* parent, const char* name, bool typeAhead)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    // Comes before the install, which turns off Qt's completer only on a box that is already
    // editable.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (typeAhead)
        installComboAutoComplete(c);
    else
        c->setCompleter(nullptr);
    return c;
}

QGridLayout* newRangeBoxes(QWidget* parent, const QString& fromLabel, const QString& toLabel, QComboBox** from,
                           QComboBox** to)
{
    // The layout has no parent yet, so the caller has to add it to a layout or widget; the boxes
    // and labels already belong to parent.
    auto* range = new QGridLayout;
    *from = newListBox(parent, "cmbFromBill");
    *to = newListBox(parent, "cmbToBill");
    range->addWidget(new QLabel(fromLabel, parent), 0, 0);
    range->addWidget(*from, 0, 1);
    range->addWidget(new QLabel(toLabel, parent), 1, 0);
    range->addWidget(*to, 1, 1);
    return range;
}

void setCompleted(QComboBox* c, const QString& text)
{
    c->setEditText(text);
    // Only a placeholder, since a refresh does not read it. Text that starts no entry stays in the
    // box as given.
    int key = 0;
    ComboAutoComplete(c, key, true);
}
