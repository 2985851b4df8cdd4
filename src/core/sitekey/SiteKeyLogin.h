#pragma once
// The login's part in the site's data key (SiteKey.h): opening it, telling
// the user about a key that cannot be read, and asking before anything is
// written.
#include <QString>

struct SitePasswordRow;

// After the site password and the user's password were accepted. False when
// the user chose to stop at a key that cannot be read: nothing was written.
bool OpenSiteKeyAtLogin(const QString& sitePassword, const SitePasswordRow& row);

// Offline start: this station's copy of the key; one that cannot be read is
// told, and the offline work goes on without the stored passwords.
void OpenSiteKeyOffline();

// Before the site-password window, which may open before the login ends: the
// key that its changed passwords are wrapped with. Nothing written or told.
void OpenSiteKeyForPasswordChange(const QString& sitePassword, const SitePasswordRow& row);

// The message title of the stored passwords' questions.
QString StoredPasswordsTitle();

// A typed secret can be stored only while the key is open: true when it can,
// else the reason is shown and false.
bool CanStoreSecret();
