#pragma once
// The password box of a portal login in a master window. The stored password
// is never put back into the box: a stored one shows only as a hint, and a
// box left empty while editing keeps the stored password. Typing blanks only
// clears it.
#include <QString>

class QLineEdit;
class QWidget;

namespace masters {

QLineEdit* portalPasswordBox(QWidget* parent, const char* name, int maxLength);
// Empties the box; its hint tells whether a password is stored.
void showPortalPassword(QLineEdit* box, const QString& stored);
// True when the save leaves the stored password as it is.
bool keepsPortalPassword(const QLineEdit* box, bool editing);
// The value to store for the box's trimmed text (encrypted).
QString portalPasswordToStore(const QLineEdit* box);
// A typed password can be stored only while the stored passwords' key is
// open: false with the message shown and the focus in the box otherwise.
bool portalPasswordStorable(QLineEdit* box);

} // namespace masters
