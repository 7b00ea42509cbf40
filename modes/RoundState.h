#pragma once
// The day's event rounds: the first is free, the second costs a rewarded
// video, and the third state grants further rounds from its button.

#include <cstdint>

namespace busrun {

enum class RoundState : std::int32_t { Free = 0, Ads = 1, Pay = 2 };

}  // namespace busrun
