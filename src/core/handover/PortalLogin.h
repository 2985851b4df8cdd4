#pragma once
// The logins of the state mining portal that the company and each quarry
// keep for the separate online pass program. The password is stored
// encrypted with the site's data key and decrypted only when it is handed to
// that program; it is never shown or listed.
#include <QString>

// The password to hand to the online pass program, from the stored value;
// "" when it cannot be opened at this login. A value left in plain text by an
// older version is handed on as it is.
QString PortalPassword(const QString& stored);
// A password is stored but cannot be opened at this login.
bool PortalPasswordUnreadable(const QString& stored);

// The value to store for a typed password: encrypted; "" stays "".
QString StoredPortalPassword(const QString& typed);

// The portal's login page proposed for a quarry: the setting
// Portal/LoginAddress, by default a page "/CGM-ATR/Login.aspx" on the
// portal's host.
QString DefaultPortalLoginAddress();
