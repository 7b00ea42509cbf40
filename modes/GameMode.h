#pragma once

#include <cstdint>

namespace busrun {

// How the current level is played; saved and compared as its number.
enum class GameMode : std::int32_t {
    STORY_MODE = 0,
    BET_MODE = 1,
    EVENT_MODE = 2,
};

}  // namespace busrun
