#include "platform/Random.h"

namespace busrun {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<unsigned long long>(static_cast<long long>(maxExclusive) - minInclusive);
    // Plain modulo on a 64-bit draw: the bias is far below anything a game
    // could notice, and the result depends only on the engine, not on the
    // standard library's distribution code.
    const unsigned long long draw = (static_cast<unsigned long long>(engine_()) << 32) | engine_();
    return static_cast<int>(minInclusive + static_cast<long long>(draw % span));
}

float Random::value() {
    return static_cast<float>(engine_() >> 8) / static_cast<float>(1u << 24);
}

}  // namespace busrun
