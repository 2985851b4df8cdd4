#include "Secrets.h"

#include "AppEnv.h"

#include <QByteArray>
#include <QFile>
#include <sodium.h>

// Test programs link a definition of this hook (tests/support) that lowers the
// cost, so their fixtures do not spend their time hashing. The program links
// none: the reference stays null and the interactive cost holds. No setting or
// option reaches it.
extern "C" __attribute__((weak)) void qo_test_lower_hash_cost(Secrets::HashCost* cost);

namespace Secrets {
namespace {
bool initSodium()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QByteArray key()
{
    const QString file = AppEnv::path(QStringLiteral("secret.key"));
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray k = f.readAll();
        if (k.size() == crypto_secretbox_KEYBYTES)
            return k;
        f.close();
    }
    QByteArray k(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(k.data()));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        f.write(k);
    }
    return k;
}
} // namespace

HashCost hashCost()
{
    HashCost cost{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
    if (qo_test_lower_hash_cost)
        qo_test_lower_hash_cost(&cost);
    return cost;
}

QString hashPassword(const QString& plain)
{
    initSodium();
    const QByteArray p = plain.toUtf8();
    const HashCost cost = hashCost();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()), cost.opsLimit,
                          cost.memLimit) != 0)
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

QString encrypt(const QString& plain)
{
    if (plain.isEmpty())
        return {};
    initSodium();
    const QByteArray k = key();
    const QByteArray m = plain.toUtf8();
    QByteArray nonce(crypto_secretbox_NONCEBYTES, Qt::Uninitialized);
    randombytes_buf(nonce.data(), static_cast<size_t>(nonce.size()));
    QByteArray c(m.size() + crypto_secretbox_MACBYTES, Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(c.data()),
                          reinterpret_cast<const unsigned char*>(m.constData()),
                          static_cast<unsigned long long>(m.size()),
                          reinterpret_cast<const unsigned char*>(nonce.constData()),
                          reinterpret_cast<const unsigned char*>(k.constData()));
    return QStringLiteral("enc:") + QString::fromLatin1((nonce + c).toBase64());
}

QString decrypt(const QString& stored)
{
    if (!stored.startsWith(QLatin1String("enc:")))
        return {};
    initSodium();
    const QByteArray all = QByteArray::fromBase64(stored.mid(4).toLatin1());
    if (all.size() < static_cast<int>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return {};
    const QByteArray k = key();
    const QByteArray nonce = all.left(crypto_secretbox_NONCEBYTES);
    const QByteArray c = all.mid(crypto_secretbox_NONCEBYTES);
    QByteArray m(c.size() - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(m.data()),
                                   reinterpret_cast<const unsigned char*>(c.constData()),
                                   static_cast<unsigned long long>(c.size()),
                                   reinterpret_cast<const unsigned char*>(nonce.constData()),
                                   reinterpret_cast<const unsigned char*>(k.constData())) != 0)
        return {};
    return QString::fromUtf8(m);
}
} // namespace Secrets
