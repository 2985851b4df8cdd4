#pragma once
// The boxes where a clerk types a document number: the From and To list
// boxes of the print dialogs and any other box that names a stored
// document. What is typed keeps no invisible mark (platform/TypedText.h); the
// entry a typed number names in its list is found by series, serial and year
// ("C2/24-25" names C00002/24-25, "7" names slip 00007), whatever the length
// of its serial. A box that takes a new number refuses one too long to hold.
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

// An editable list box of document numbers under that name (newListBox)
// that keeps no invisible mark.
QComboBox* newNumberListBox(QWidget* parent, const char* name, bool typeAhead = true);

// The entry the box's text names: the entry chosen while the box still shows
// it, else the first entry of that very text, else the first entry that is
// the same number by series, serial and year; -1 when none (or no text).
int numberEntry(const QComboBox* box);
// The text of that entry; the box's text when none.
QString numberShown(const QComboBox* box);

// True, after its message (SerialTooLongMessage, title "Invalid " and the
// caption), when the box (a line edit or an editable combo box) holds a new
// number whose serial has more digits than a new bill may have. With
// focusBack the focus goes back into the box (a run or a save), else it may
// leave (leaving the box).
bool refusedTooLong(QWidget* box, const QString& caption, bool focusBack = true);
