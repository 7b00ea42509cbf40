/*
 * Clears the offered flag at start, so a later check may offer the reward.
 */
#include "menu/DailyRewardReset.h"

#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {

void DailyRewardReset::start() { runtime().settings().setInt(keys::FirstTimeDailyReward, 0); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(DailyRewardReset)
