#pragma once
// Raised after the menu paid a reward into the wallet, so every coin display
// of either scene shows it. The menu raises it (as MenuManager::OnRewardEvent);
// the coin display listens.

#include "platform/Event.h"

namespace busrun {

inline Event<>& rewardEvent() {
    static Event<> event;
    return event;
}

}  // namespace busrun
