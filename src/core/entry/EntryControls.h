#pragma once
// How the record-entry machinery sees the controls of an entry window: their
// kind, the walk over every control once, and the browse lock.
//
// Browse mode locks text, combo and list boxes: they keep their look, take
// the focus and let the text be selected and copied, but the value cannot be
// changed (a combo box does not open, scroll or search while locked).
#include <QList>

class QWidget;

namespace entry {

enum class ControlKind {
    None,         // labels, frames, pictures, containers: left alone
    Button,       // QPushButton or XPButton
    TextBox,      // QLineEdit (MyTextBox too), QTextEdit, QPlainTextEdit, spin boxes
    ComboBox,     // QComboBox
    ListBox,      // QListWidget or another plain QListView
    CheckBox,     // QCheckBox
    OptionButton, // QRadioButton
    DateBox,      // MyDate, QDateEdit
    EntryGrid,    // an item view with the property "entryGrid" set true
    ListView,     // QTreeWidget or another QTreeView
    OtherGrid,    // any other item view
};

ControlKind controlKind(const QWidget* w);

// Every control of the window, each once, in creation order; the walk does not
// go into a control's own parts (the line edit of a combo box, a grid's
// editors).
QList<QWidget*> windowControls(QWidget* frm);

// Locks or unlocks a text, combo or list box the browse way; an entry grid
// becomes not editable (its edit triggers come back when unlocked). Other
// kinds are left alone.
void setLocked(QWidget* w, bool locked);
bool isLocked(const QWidget* w);

} // namespace entry
