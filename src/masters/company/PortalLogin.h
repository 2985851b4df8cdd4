#pragma once
// The logins of the state mining portal that the company and each quarry
// keep for the separate online pass program. The password is stored
// encrypted and decrypted only when it is handed to that program; it is never
// shown, listed or written to a file.
#include <QString>

// The password to hand to the online pass program, from the stored value.
// A value left in plain text by an older version is handed on as it is.
QString PortalPassword(const QString& stored);

// The value to store for a typed password: encrypted; "" stays "".
QString StoredPortalPassword(const QString& typed);

// The portal's login page proposed for a quarry: the setting
// Portal/LoginAddress, by default a page "/CGM-ATR/Login.aspx" on the
// portal's host.
QString DefaultPortalLoginAddress();
