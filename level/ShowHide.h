#pragma once
// Showing and hiding the objects of a level's screens, for good or for a
// while.

#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace busrun::level {

// A notice shown for a while: seconds of game time, or of real time (it
// runs on while the game is paused).
inline Routine showFor(Ref<Object> notice, double seconds, bool realTime = false) {
    setActive(notice, true);
    if (realTime) co_await WaitRealSeconds{seconds};
    else co_await WaitSeconds{seconds};
    setActive(notice, false);
}

}  // namespace busrun::level
