#pragma once
// The site's data key at login. Every station of a site encrypts the portal
// and mail passwords with one data key. The main database keeps it only
// wrapped, once per site password (SoftwarePassward.KeyWrap); a station keeps
// a copy in Master.db wrapped with its key file, for offline work. The login
// opens it with the typed site password; a site without a key gets one at
// its first login. Values an earlier version encrypted with a station's key
// file are carried over to the data key when that station logs in.
//
// A key file or wrapped key that cannot be read is never replaced behind the
// user's back: find() only looks and reports; settle() writes what the
// finding asks for once the user has chosen to go on. No widgets.
#include <QByteArray>
#include <QString>

class Connection;
struct SitePasswordRow;

namespace sitekey {

struct Finding {
    QByteArray key;            // the data key, when it could be had
    bool fresh = false;        // the site had no key: `key` is a new one
    bool rowWrapWanted = false; // write the row's wrapped key (it had none, or a damaged one)
    QString rowWrapSeen;       // the row's wrapped key as found (the write expects it unchanged)
    bool cacheWanted = false;  // write this station's copy
    bool carryOver = false;    // the key file opens values of an earlier version
    QString problem;           // what the user must be told before anything is written
    bool lostForGood = false;  // nothing opens the key any more: a new one may be made
};

// What the login finds for this site password; nothing is written. `local`
// is used only when Master.db is there.
Finding find(Connection& main, Connection& local, const QString& sitePassword, const SitePasswordRow& row);

// Writes what the finding asks for and opens the key for this login. A new
// key (fresh, or `makeNew` after a key lost for good) is opened only once its
// wrapped form is stored. False with the reason when a write failed; the key
// is then opened only when the site already keeps it.
bool settle(Connection& main, Connection& local, const QString& sitePassword, const SitePasswordRow& row,
            Finding f, bool makeNew, QString* error);

// Offline: this station's copy, opened with its key file; nothing written.
Finding findOffline(Connection& local);

// The wrapped key for a site password typed anew: from the key open in this
// login, "" when none is open.
QString wrapForPassword(const QString& typedSitePassword);

// Values of an earlier version encrypted with this station's key file,
// encrypted again with the open data key. Returns how many; -1 on failure.
int carryOverStationValues(Connection& main, QString* error);

} // namespace sitekey
