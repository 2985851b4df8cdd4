#pragma once
// How the site's data key is kept. It exists only in wrapped form: in the
// main database once per site password (sealed with a key derived from that
// password by Argon2id, so a copy of the database alone opens nothing), and
// in a station's local file sealed with the station key, a file of the data
// folder that only its owner can read (for offline work). The station key
// also opens the values an earlier version encrypted with it.
#include <QByteArray>
#include <QString>

namespace KeyWrap {

QByteArray newKey();
// A short fingerprint of a key (hex), kept beside its wrapped forms so that
// copies of one key are recognised without opening them.
QString keyId(const QByteArray& key);

struct Opened {
    bool ok = false;
    QByteArray key;
    QString why; // when not ok: what is wrong, for a message
};

// "kw1$id$ops$mem$base64(salt, nonce, sealed key)"; the password as given
// (callers pass it the way it is compared).
QString wrap(const QByteArray& key, const QString& password);
Opened unwrap(const QString& wrapped, const QString& password);
// The key id a wrapped form names; "" when it is not one.
QString idOf(const QString& wrapped);

enum class FileState { Ok, Missing, Damaged };
struct StationKey {
    FileState state = FileState::Missing;
    QByteArray key;
    QString why;
};
QString stationKeyPath();
StationKey readStationKey();
// Makes the key file when there is none; a file that is there is only read,
// never replaced.
StationKey ensureStationKey();

// "kc1$id$base64(nonce, sealed key)" under the station key.
QString wrapForStation(const QByteArray& key, const QByteArray& stationKey);
Opened unwrapForStation(const QString& wrapped, const QByteArray& stationKey);

} // namespace KeyWrap
