#pragma once
// Passwords the system only checks are kept as Argon2id hashes. Credentials
// it must hand to another program are kept encrypted with the site's data
// key: one key for every station of a site, held in memory only while a user
// is logged in (see KeyWrap.h for how it is stored).
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>

namespace Secrets {

// The Argon2id cost of new password hashes and of the keys derived from site
// passwords: one place for both. Test programs link a lower cost in
// (tests/support/LowHashCost.cpp); the program has no way to choose it.
struct KdfCost {
    unsigned long long ops = 0;
    size_t mem = 0;
};
KdfCost passwordCost();

QString hashPassword(const QString& plain);
bool verifyPassword(const QString& stored, const QString& typed);
bool looksHashed(const QString& stored);

// The data key of this login; empty when none is open.
void setDataKey(const QByteArray& key);
void clearDataKey();
bool hasDataKey();
QByteArray dataKey();

// "dk1:" + base64 of nonce and cipher text under the data key; "" stays "".
// Without an open data key nothing can be encrypted: "" (callers ask
// hasDataKey() before storing a typed secret).
QString encrypt(const QString& plain);
// The plain text of a stored value: encrypted under the data key, under this
// station's old key (see KeyWrap.h), or kept in plain text by an older
// version. None when it is encrypted and cannot be opened here.
std::optional<QString> reveal(const QString& stored);
// reveal(), "" when it cannot be opened.
QString decrypt(const QString& stored);
bool isEncrypted(const QString& stored);

// secretbox over raw bytes: nonce followed by cipher text.
QByteArray seal(const QByteArray& plain, const QByteArray& key);
std::optional<QByteArray> open(const QByteArray& sealed, const QByteArray& key);

} // namespace Secrets
