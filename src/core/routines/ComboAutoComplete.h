#pragma once
// Completing a combo box as the user types: the typed text so far plus the
// new character is looked up from the top of the list as a prefix, without
// regard to case; the first entry found is selected, shown in full with the
// part not typed selected, and the key is consumed. A character that starts
// no entry is typed as usual. Enter moves the focus to the next control.
#include <QObject>
#include <QString>

class QComboBox;
class QGridLayout;

// The routine itself. key is the typed character's code (13 for Enter); it
// is set to 0 when the routine consumed it. With refresh the entry matching
// the whole text is selected again (after an entry was added, for example),
// and key is not looked at.
void ComboAutoComplete(QComboBox* combo, int& key, bool refresh = false);

// Gives the combo box this behaviour for good: one event filter, owned by the
// combo box. Turns off Qt's own completer and the insertion of typed text on
// Enter, which would fight with it: install it after setEditable(true).
// Installing twice does nothing more.
void installComboAutoComplete(QComboBox* combo);

// An editable list box under that name that adds nothing typed to its list,
// completing as the user types (typeAhead) or not at all: the From/To boxes
// of the print dialogs.
QComboBox* newListBox(QWidget* parent, const char* name, bool typeAhead = true);
// The From (cmbFromBill) and To (cmbToBill) list boxes of a print dialog
// behind their labels, two rows of a new grid layout.
QGridLayout* newRangeBoxes(QWidget* parent, const QString& fromLabel, const QString& toLabel, QComboBox** from,
                           QComboBox** to);
// Puts the text into a list box, completed against its entries.
void setCompleted(QComboBox* c, const QString& text);

// The box's text as the person typed it: completing puts an entry's letters
// in place of the letters typed ("MAHARAS" for "maharas"); this gives each
// letter the case it was typed in, so a message about a text the list does
// not hold shows what was typed. The box's text itself where nothing was
// typed since the box got the focus, or for a box without the behaviour.
QString TypedText(const QComboBox* combo);

class ComboAutoCompleteFilter : public QObject {
    Q_OBJECT
public:
    explicit ComboAutoCompleteFilter(QComboBox* combo);
    // The letters as typed since the box got the focus.
    QString typed() const { return m_typed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_typed;
};
