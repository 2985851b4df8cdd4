#pragma once
// Checks and small text helpers that the windows call from their key,
// validation and save handlers. Messages go through Ui::MsgBox.
#include <QString>

class QDate;

class QWidget;
class QAbstractItemView;
class QComboBox;

// The text a control shows: line edits, combo boxes (their edit text), text
// and plain-text edits, labels, buttons; "" for anything else.
QString ControlText(const QWidget* control);

// An error message: exclamation icon, title "Error".
void ShowErrorMessage(const QString& message);

// The kind of control comes from the first three letters of its objectName.
// "txt" with a blank (trimmed) text: caption + " can't be blank".
// "cmb" with no list entry selected, or with typed text that is not the
// selected entry: "Select valid " + caption.
// Both with the information icon and the title "Invalid " + caption; the
// focus goes to the control and the result is true. Any other name: false.
bool IsBlankField(QWidget* control, const QString& caption);
// Its refusals without a control: of a blank text, of no entry chosen,
// and the title both are told under.
QString BlankTextMessage(const QString& caption);
QString NotChosenMessage(const QString& caption);
QString InvalidFieldTitle(const QString& caption);
// The "cmb" case of it without a message: true when the box shows an entry
// of its list (one is selected, and no other text is typed over it).
bool ShowsListEntry(const QComboBox* combo);

// The control's text must be a date ("Enter Valid Date", exclamation icon,
// title "Error"); with checkYear it must also lie within the financial year
// of the login state, both ends included. On a refusal the control gets the
// focus and the result is false.
bool IsValidDate(QWidget* control, bool checkYear);
// The refusal of a date outside the financial year from..to, as
// IsValidDate tells it (title "Invalid Date").
QString OutOfYearMessage(const QDate& from, const QDate& to);

// Every character of ~`!@#$%^&*()_-+=<,>.?/:;'{}[] becomes one space; the
// length stays.
QString ReplaceSpecialChars(const QString& text);

// The text with every space removed.
QString StripSpaces(const QString& text);
QString StripSpaces(const QWidget* control);

// Finds the first row of a list or tree view whose text in the column
// (0: the item's own text) begins with the typed text, without regard to
// case; selects it, scrolls to it and returns true. An empty text unselects
// the first row, scrolls to it and returns false.
bool ListViewFind(QAbstractItemView* view, const QString& typed, int column = 0);

// Waits while the windows keep working (events are processed).
void WaitMs(double milliseconds);
