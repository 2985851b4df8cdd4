#pragma once
// Site passwords (SoftwarePassward): kept as hashes of the upper-cased text,
// so that a typed password is found without regard to case, as the server's
// comparison did. Each row also holds the site's data key wrapped with its
// password (see SiteKey.h).
#include <QString>
#include <optional>
#include <vector>

class Connection;

struct SitePasswordRow {
    QString stored; // the hash as stored
    bool NormalPw = false;
    bool SupervisorPw = false;
    bool sSupervisorPw = false;
    bool ChangPw = false;
    QString keyWrap; // "" when none (or a database older than the column)
};

QString SitePasswordHash(const QString& plain);
bool SitePasswordMatches(const QString& stored, const QString& typed);
// The text a site password's key is derived from: case is ignored, as in
// the comparison.
QString SitePasswordKeyText(const QString& typed);

std::vector<SitePasswordRow> ReadSitePasswords(Connection& c, bool* ok = nullptr);
// The row whose password is the typed text; none for an empty text. ok is
// false when the table could not be read (the connection holds the error).
std::optional<SitePasswordRow> FindSitePassword(Connection& c, const QString& typed, bool* ok = nullptr);
// Adds KeyWrap to a table made by an older version.
bool AddKeyWrapColumn(Connection& c);
