#pragma once
// The old text scramblers: each character code shifted by a fixed offset
// (added in mode 1, subtracted in any other mode). They hide a text from a
// casual look and nothing more: passwords are stored as Argon2id hashes
// (Secrets::hashPassword), never scrambled.
//
// The length of the result is that of the text without its leading and
// trailing spaces, taken from the start of the text as given; so a text with
// no leading spaces comes back from mode 1 then mode 2 without its trailing
// spaces. Codes of the single-byte range (0-255) wrap around within it, so
// every text survives the round trip; other characters are kept as they are.
#include <QString>

QString EncodePassword(int mode, const QString& text);
QString EncodeText(int mode, const QString& text);

// The text without leading and trailing spaces; tabs and line breaks stay,
// unlike QString::trimmed().
QString TrimSpaces(const QString& text);
