#pragma once
// Passwords the system only checks are kept as Argon2id hashes; credentials it
// must hand to another program are kept encrypted with a key file of the data
// folder that only its owner can read.
#include <QString>

#include <cstddef>

namespace Secrets {
// The Argon2id cost (passes, memory in bytes). Every password hash and every
// key derived from a password takes its cost from hashCost(), nowhere else.
struct HashCost {
    unsigned long long opsLimit;
    std::size_t memLimit;
};
HashCost hashCost();

QString hashPassword(const QString& plain);
bool verifyPassword(const QString& stored, const QString& typed);
bool looksHashed(const QString& stored);

// "enc:" followed by base64 of nonce and cipher text; "" stays "".
QString encrypt(const QString& plain);
// The plain text, or "" when the text cannot be decrypted.
QString decrypt(const QString& stored);
} // namespace Secrets
