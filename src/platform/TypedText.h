#pragma once
// What is typed or pasted into a text box: every letter a capital where the
// box wants capitals, and in a box of a document number or code (a bill,
// pass or slip number, a truck number, a GST number, a book number) no
// invisible mark (direction marks, zero-width spaces and the like), so that
// the number kept, looked for or printed is the number a person reads. One
// validator per box carries both; a validator the box had before still
// judges the text, after the marks are gone.
class QComboBox;
class QLineEdit;

// Every letter typed or pasted becomes a capital.
void typesCapitals(QLineEdit* box);
// What is typed or pasted keeps no invisible mark.
void keepsNoInvisibleMarks(QLineEdit* box);
// The same for the text part of an editable combo box.
void keepsNoInvisibleMarks(QComboBox* box);
