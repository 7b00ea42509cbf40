#pragma once
// Seeded random numbers, so that a run can be repeated.

#include <random>

namespace busrun {

class Random {
public:
    explicit Random(unsigned seed = 1) : engine_(seed) {}
    void seed(unsigned s) { engine_.seed(s); }

    // A whole number from minInclusive up to, not including, maxExclusive;
    // minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A number in [0, 1).
    float value();

private:
    std::mt19937 engine_;
};

}  // namespace busrun
