#pragma once
// A screen of the level asks for a rewarded video.

#include "ads/TarvikAdsManager.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun::level {

// Its reward number tells the listeners whose the reward is.
inline void askForRewardedVideo(Runtime& runtime, int rewardNo) {
    runtime.settings().setInt(keys::RewardNo, rewardNo);
    if (auto* ads = TarvikAdsManager::instance.get()) ads->showRewardedVideoAd();
}

}  // namespace busrun::level
