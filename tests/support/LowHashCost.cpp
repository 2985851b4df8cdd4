// Linked into every test program (never into the program itself): password
// hashes made in tests take the smallest Argon2id cost, so a fixture that runs
// the first-run setup does not spend its time hashing. Checking a stored hash
// reads the cost from the hash, so a hash made by the program still verifies.
#include "platform/Secrets.h"

#include <sodium.h>

extern "C" void qo_test_lower_hash_cost(Secrets::KdfCost* cost)
{
    cost->ops = crypto_pwhash_OPSLIMIT_MIN;
    cost->mem = crypto_pwhash_MEMLIMIT_MIN;
}
