#pragma once
// The input boxes of the master windows, made as the masters' designs set
// them: maximum length, capitals as typed, numeric entry with right
// alignment, combo boxes that complete as typed; Enter in a box or a check box
// moves on to the next field, and F3 in a combo box opens the master window
// of its list for one new record.
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace masters {

enum class Entry {
    Any,
    Whole,   // digits only
    Decimal, // digits and one decimal point
};

// A text box; capitals: every typed letter becomes a capital.
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength = 0, bool capitals = false);
// A text box of a document number or code (a bill or challan number, a
// truck number, a GST number): what is typed or pasted keeps no invisible
// mark (platform/TypedText.h), so the number kept is the number a person
// reads.
QLineEdit* codeBox(QWidget* parent, const char* name, int maxLength = 0, bool capitals = false);
// A numeric box, right-aligned.
QLineEdit* numberBox(QWidget* parent, const char* name, int maxLength, Entry entry);
// An editable combo box that completes the typed text from its list; Enter
// moves on.
QComboBox* comboBox(QWidget* parent, const char* name);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption);

// Enter (or Return) in the box moves the focus to the next field.
void enterMovesOn(QWidget* box);
// F3 in the combo box, while it can be changed, opens the master window of
// that registry name for one new record; a saved name becomes the box's
// selected entry.
void onLineAddKey(QComboBox* combo, const QString& masterWindow);

// Shows a stored text in a combo box and completes it against the list: the
// first entry that begins with it is selected (the text stays as it is when
// none does).
void showInCombo(QComboBox* combo, const QString& text);

} // namespace masters
