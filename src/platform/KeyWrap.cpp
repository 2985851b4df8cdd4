/*
 * Makes the data key, seals it into a line of text and opens it again, either under a key derived
 * from a password or under the station's key file. Both texts are fields joined by "$", the first
 * telling the form and the second the id of the key inside. Opening checks the form, then the
 * seal, then the key's length and id, and gives the key out only when all agree. Failures are
 * returned, not thrown: callers test ok, or an empty text from the wrapping functions.
 */
#include "KeyWrap.h"

#include "AppEnv.h"
#include "Secrets.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sodium.h>

namespace KeyWrap {
namespace {
const QLatin1String kSiteWrap("kw1");
const QLatin1String kStationWrap("kc1");
constexpr int kSaltBytes = crypto_pwhash_SALTBYTES;

// sodium_init gives 1 when the library was already set up, which counts as success too; the static
// makes it run once, even with several threads calling.
bool initSodium()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

Opened failed(const QString& why) { return {false, {}, why}; }

// The same password, salt and cost always give the same key, which is why wrap stores the salt and
// both cost numbers. An empty result means the derivation failed, as when its memory cannot be
// had.
QByteArray derive(const QString& password, const QByteArray& salt, unsigned long long ops, size_t mem)
{
    const QByteArray p = password.toUtf8();
    QByteArray k(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(k.data()), static_cast<unsigned long long>(k.size()),
                      p.constData(), static_cast<unsigned long long>(p.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), ops, mem,
                      crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return {};
    return k;
}

// sodium_memzero is not dropped by the optimiser as a plain memset may be. data() detaches a
// shared array, so the buffer must have no other holder for its bytes to be cleared here.
void wipe(QByteArray& b)
{
    if (!b.isEmpty())
        sodium_memzero(b.data(), static_cast<size_t>(b.size()));
}
} // namespace

QByteArray newKey()
{
    initSodium();
    QByteArray k(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(k.data()));
    return k;
}

// The 8 bytes make 16 hex digits. The context goes in as the hash's key; changing it would change
// every id, and unwrap would then refuse the forms already stored.
QString keyId(const QByteArray& key)
{
    initSodium();
    static const QByteArray context("quarry office site key id");
    unsigned char out[8];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(key.constData()),
                       static_cast<unsigned long long>(key.size()),
                       reinterpret_cast<const unsigned char*>(context.constData()), static_cast<size_t>(context.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

// Each call draws a new salt, so the same key and password give a different text every time. The
// cost is written along, so forms made at another cost still open.
QString wrap(const QByteArray& key, const QString& password)
{
    initSodium();
    const Secrets::KdfCost cost = Secrets::passwordCost();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    randombytes_buf(salt.data(), static_cast<size_t>(salt.size()));
    QByteArray kek = derive(password, salt, cost.ops, cost.mem);
    if (kek.isEmpty())
        return {};
    const QByteArray sealed = Secrets::seal(key, kek);
    wipe(kek);
    return QStringList{kSiteWrap, keyId(key), QString::number(cost.ops), QString::number(cost.mem),
                       QString::fromLatin1((salt + sealed).toBase64())}
        .join(QLatin1Char('$'));
}

// Tells the two forms apart by tag and field count, without checking the sealed part. Base64 has
// no "$", so the split cannot cut a field.
QString idOf(const QString& wrapped)
{
    const QStringList parts = wrapped.trimmed().split(QLatin1Char('$'));
    if ((parts.size() == 5 && parts.at(0) == kSiteWrap) || (parts.size() == 3 && parts.at(0) == kStationWrap))
        return parts.at(1);
    return {};
}

Opened unwrap(const QString& wrapped, const QString& password)
{
    initSodium();
    const QStringList parts = wrapped.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 5 || parts.at(0) != kSiteWrap)
        return failed(QStringLiteral("it is not a stored key"));
    bool okOps = false, okMem = false;
    const unsigned long long ops = parts.at(2).toULongLong(&okOps);
    const qulonglong mem = parts.at(3).toULongLong(&okMem);
    const QByteArray body = QByteArray::fromBase64(parts.at(4).toLatin1());
    // The cost comes from the stored text and decides how much time and memory derive takes, so it
    // is held to libsodium's limits first. A body no longer than the salt has nothing sealed in
    // it.
    if (!okOps || !okMem || ops < crypto_pwhash_OPSLIMIT_MIN || ops > crypto_pwhash_OPSLIMIT_MAX
        || mem < crypto_pwhash_MEMLIMIT_MIN || mem > qulonglong(crypto_pwhash_MEMLIMIT_MAX) || body.size() <= kSaltBytes)
        return failed(QStringLiteral("it is not a stored key"));
    QByteArray kek = derive(password, body.left(kSaltBytes), ops, size_t(mem));
    if (kek.isEmpty())
        return failed(QStringLiteral("the key cannot be derived (out of memory)"));
    const auto key = Secrets::open(body.mid(kSaltBytes), kek);
    wipe(kek);
    if (!key || key->size() != crypto_secretbox_KEYBYTES)
        return failed(QStringLiteral("it does not open"));
    // The id is worked out again from the opened key, so a form whose label and content disagree
    // is refused.
    if (keyId(*key) != parts.at(1))
        return failed(QStringLiteral("it names another key"));
    return {true, *key, {}};
}

QString stationKeyPath() { return AppEnv::path(QStringLiteral("secret.key")); }

StationKey readStationKey()
{
    StationKey s;
    QFile f(stationKeyPath());
    if (!f.exists())
        return s;
    // From here the file exists, so each early return below reports it as damaged; only a read of
    // exactly one key changes that.
    s.state = FileState::Damaged;
    if (!f.open(QIODevice::ReadOnly)) {
        s.why = f.errorString();
        return s;
    }
    // One byte more than a key is asked for, so a longer file shows: of 40 bytes 33 are read,
    // which is not 32, and the message gives the full 40.
    const QByteArray k = f.read(crypto_secretbox_KEYBYTES + 1);
    if (k.size() != crypto_secretbox_KEYBYTES) {
        s.why = QStringLiteral("it holds %1 bytes instead of %2").arg(f.size()).arg(crypto_secretbox_KEYBYTES);
        return s;
    }
    s.state = FileState::Ok;
    s.key = k;
    return s;
}

StationKey ensureStationKey()
{
    StationKey s = readStationKey();
    // A damaged file is returned as it is too: a new key in its place could not open what was
    // sealed with the old one.
    if (s.state != FileState::Missing)
        return s;
    const QByteArray k = newKey();
    QFile f(stationKeyPath());
    // NewOnly: a file that appeared meanwhile is never overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)
        || f.write(k) != k.size() || !f.flush()) {
        s.state = FileState::Damaged;
        s.why = f.errorString();
        return s;
    }
    f.close();
    // Read back from the disk, so the caller gets the key the file really holds.
    return readStationKey();
}

// The station key seals directly, with no derivation, so this form needs no salt or cost and has
// three fields instead of five.
QString wrapForStation(const QByteArray& key, const QByteArray& stationKey)
{
    const QByteArray sealed = Secrets::seal(key, stationKey);
    if (sealed.isEmpty())
        return {};
    return QStringList{kStationWrap, keyId(key), QString::fromLatin1(sealed.toBase64())}.join(QLatin1Char('$'));
}

Opened unwrapForStation(const QString& wrapped, const QByteArray& stationKey)
{
    const QStringList parts = wrapped.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 3 || parts.at(0) != kStationWrap)
        return failed(QStringLiteral("it is not a stored key"));
    const auto key = Secrets::open(QByteArray::fromBase64(parts.at(2).toLatin1()), stationKey);
    if (!key || key->size() != crypto_secretbox_KEYBYTES || keyId(*key) != parts.at(1))
        return failed(QStringLiteral("it does not open with the key file"));
    return {true, *key, {}};
}

} // namespace KeyWrap
