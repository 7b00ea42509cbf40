/*
 * Creates, stores and checks the operator token through two store settings, a salt and a hash.
 * renew() replaces both and returns the plain token, and matches() repeats the same digest with
 * the kept salt. The token and salt are handled as hex text throughout.
 */
#include "server/OperatorToken.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

#include "server/LiveOpsStore.h"

namespace busrun::liveops {
namespace {

std::string hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first, so the byte 0x3f becomes "3f".
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0xf]);
    }
    return out;
}

std::string digestOf(const std::string& salt, const std::string& token) {
    // The salt goes in as its hex text, before the token; changing either would make stored hashes
    // stop matching.
    const std::string salted = salt + token;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(salted.data()), salted.size(), digest);
    return hex(digest, sizeof digest);
}

}  // namespace

// The text is twice as long as the byte count: 32 bytes give 64 characters. Throws rather than
// return a predictable value.
std::string OperatorToken::randomHex(int bytes) {
    std::vector<unsigned char> random(static_cast<std::size_t>(bytes));
    if (RAND_bytes(random.data(), bytes) != 1) throw std::runtime_error("the system gave no random bytes");
    return hex(random.data(), random.size());
}

bool OperatorToken::exists() const { return store_.setting(kHashSetting).has_value(); }

std::string OperatorToken::renew() {
    const std::string token = randomHex(kTokenBytes);
    const std::string salt = randomHex(kSaltBytes);
    store_.setSetting(kSaltSetting, salt);
    // Written after the salt, so a first renewal cut short between the two leaves exists() false.
    store_.setSetting(kHashSetting, digestOf(salt, token));
    return token;
}

bool OperatorToken::matches(const std::string& presented) const {
    const auto kept = store_.setting(kHashSetting);
    const auto salt = store_.setting(kSaltSetting);
    // Until both settings are stored, no token matches.
    if (!kept || !salt) return false;
    const std::string digest = digestOf(*salt, presented);
    // Both are hex digests of the same length.
    return digest.size() == kept->size() && CRYPTO_memcmp(digest.data(), kept->data(), digest.size()) == 0;
}

}  // namespace busrun::liveops
