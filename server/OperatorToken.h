#pragma once
// The console's operator token. Made at random, handed to the operator
// once, and kept only as a salted SHA-256 in the store; a presented token
// is hashed the same way and compared with the kept hash in constant time,
// so neither its length nor its first wrong character shows in the timing.

#include <string>

namespace busrun::liveops {

class LiveOpsStore;

class OperatorToken {
public:
    static constexpr const char* kHashSetting = "operator_token_sha256";
    static constexpr const char* kSaltSetting = "operator_token_salt";
    static constexpr int kTokenBytes = 32;
    static constexpr int kSaltBytes = 16;

    explicit OperatorToken(LiveOpsStore& store) : store_(store) {}

    bool exists() const;
    // Makes a new token, keeps its hash in place of the old one's, and
    // answers it: the only time the token itself is known.
    std::string renew();
    bool matches(const std::string& presented) const;

    // Hex of n random bytes from the system's generator.
    static std::string randomHex(int bytes);

private:
    LiveOpsStore& store_;
};

}  // namespace busrun::liveops
