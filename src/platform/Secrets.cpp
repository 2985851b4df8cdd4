/*
 * Hashes passwords that are only checked, and encrypts secrets that must be read back. Hashing
 * goes through libsodium's password strings, at the cost passwordCost() gives. Encryption rests on
 * one process-wide key: setDataKey() has to put it in place before encrypt() gives anything but an
 * empty string. encrypt() wraps seal() in base64 behind a prefix, and reveal() picks the key by
 * that prefix before handing the bytes to open(). New values get the "dk1:" prefix, while "enc:"
 * ones are still read with the station key.
 */
#include "Secrets.h"

#include "KeyWrap.h"

#include <sodium.h>

// Test programs link a definition of this hook (tests/support) that lowers the
// cost, so their fixtures do not spend their time hashing. The program links
// none: the reference stays null and the interactive cost holds. No setting or
// option reaches it.
extern "C" __attribute__((weak)) void qo_test_lower_hash_cost(Secrets::KdfCost* cost);

namespace Secrets {
namespace {
const QLatin1String kValue("dk1:");
const QLatin1String kStationValue("enc:");

bool initSodium()
{
    // sodium_init() gives 0 the first time and 1 when already done, so both count as success; the
    // static makes it run once.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QByteArray& sessionKey()
{
    static QByteArray k;
    return k;
}

const unsigned char* u(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
unsigned char* u(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }
} // namespace

KdfCost passwordCost()
{
    KdfCost cost{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
    if (qo_test_lower_hash_cost)
        qo_test_lower_hash_cost(&cost);
    return cost;
}

QString hashPassword(const QString& plain)
{
    initSodium();
    const QByteArray p = plain.toUtf8();
    const KdfCost cost = passwordCost();
    char out[crypto_pwhash_STRBYTES];
    // The string written holds the salt and the cost beside the hash, so verifyPassword() needs
    // neither, and hashes made at another cost still verify. A failure, such as too little memory,
    // gives an empty string.
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()), cost.ops, cost.mem) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool looksHashed(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool verifyPassword(const QString& stored, const QString& typed)
{
    initSodium();
    if (!looksHashed(stored))
        return false;
    const QByteArray s = stored.toLatin1();
    const QByteArray t = typed.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), t.constData(), static_cast<unsigned long long>(t.size())) == 0;
}

void setDataKey(const QByteArray& key)
{
    // The old key goes first, so a key of the wrong size leaves none open rather than the previous
    // one.
    clearDataKey();
    if (key.size() == crypto_secretbox_KEYBYTES)
        sessionKey() = key;
}

void clearDataKey()
{
    QByteArray& k = sessionKey();
    if (!k.isEmpty()) {
        k.detach();
        sodium_memzero(k.data(), static_cast<size_t>(k.size()));
    }
    k.clear();
}

bool hasDataKey() { return !sessionKey().isEmpty(); }
QByteArray dataKey() { return sessionKey(); }

QByteArray seal(const QByteArray& plain, const QByteArray& key)
{
    initSodium();
    if (key.size() != crypto_secretbox_KEYBYTES)
        return {};
    // A fresh random nonce for each call: sealing the same text twice gives different bytes, so
    // sealed values cannot be compared for equality.
    QByteArray nonce(crypto_secretbox_NONCEBYTES, Qt::Uninitialized);
    randombytes_buf(nonce.data(), static_cast<size_t>(nonce.size()));
    QByteArray c(plain.size() + crypto_secretbox_MACBYTES, Qt::Uninitialized);
    crypto_secretbox_easy(u(c), u(plain), static_cast<unsigned long long>(plain.size()), u(nonce), u(key));
    // The nonce travels in front because open() needs it: 10 plain bytes become 24 + 16 + 10 = 50.
    return nonce + c;
}

std::optional<QByteArray> open(const QByteArray& sealed, const QByteArray& key)
{
    initSodium();
    // The length check keeps the size computed for the plain text from going negative; exactly 40
    // bytes open to an empty text.
    if (key.size() != crypto_secretbox_KEYBYTES
        || sealed.size() < static_cast<int>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const QByteArray nonce = sealed.left(crypto_secretbox_NONCEBYTES);
    const QByteArray c = sealed.mid(crypto_secretbox_NONCEBYTES);
    QByteArray m(c.size() - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(u(m), u(c), static_cast<unsigned long long>(c.size()), u(nonce), u(key)) != 0)
        return std::nullopt;
    return m;
}

QString encrypt(const QString& plain)
{
    if (plain.isEmpty() || !hasDataKey())
        return {};
    return kValue + QString::fromLatin1(seal(plain.toUtf8(), sessionKey()).toBase64());
}

bool isEncrypted(const QString& stored) { return stored.startsWith(kValue) || stored.startsWith(kStationValue); }

std::optional<QString> reveal(const QString& stored)
{
    QByteArray key;
    QString body;
    if (stored.startsWith(kValue)) {
        // With no data key open this is empty, and open() refuses it by its size.
        key = sessionKey();
        body = stored.mid(kValue.size());
    } else if (stored.startsWith(kStationValue)) {
        const KeyWrap::StationKey sk = KeyWrap::readStationKey();
        if (sk.state != KeyWrap::FileState::Ok)
            return std::nullopt;
        key = sk.key;
        body = stored.mid(kStationValue.size());
    } else {
        return stored;
    }
    const auto m = open(QByteArray::fromBase64(body.toLatin1()), key);
    if (!m)
        return std::nullopt;
    return QString::fromUtf8(*m);
}

// An empty result may also be an empty stored value; callers that must tell the two apart use
// reveal().
QString decrypt(const QString& stored) { return reveal(stored).value_or(QString()); }

} // namespace Secrets
