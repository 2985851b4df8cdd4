#pragma once
// Remembered values of the year database: free-text remarks per window and
// field (ModuleRmks), completed as the user types, and values added to the
// default masters (Masters) from a combo box.
#include <QString>

class QComboBox;
class QLineEdit;

// Remembers a value typed into a window's field: nothing for an empty value
// or one already remembered (trimmed values compared without regard to case);
// otherwise a ModuleRmks row with the value as given. False when the
// database refused.
bool SaveModuleRemark(const QString& window, const QString& field, const QString& value);

// Called from a text box's key-press handler with the typed character's code.
// When the box's text followed by the character begins a remembered value of
// the window's field (without regard to case), the box shows that value, the
// caret after the typed character and the rest selected, and key becomes 0.
// Only printable single-byte characters count; an empty box is not completed.
void RemarkAutoComplete(const QString& window, const QString& field, int& key, QLineEdit* box);

// Offers to add the combo box's typed text to the default masters: nothing
// for an empty text or a text that is an entry of the list (it is selected);
// otherwise asks "Do you want to add this value in default Master??" and on
// Yes writes the Masters row (a, b, the trimmed text), adds the text to the
// list and selects it. True when the text was added.
bool AddToMasters(QComboBox* combo, const QString& a, const QString& b);

// The columns of Masters, in their order.
inline constexpr const char* kMastersColumns[3] = {"MasterName", "FieldName", "Value"};
