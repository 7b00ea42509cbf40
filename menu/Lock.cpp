#include "menu/Lock.h"

#include "ads/TarvikAdsManager.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"
#include "state/SavedState.h"

namespace busrun {

namespace {
constexpr int kLockReward = 1;
constexpr std::int64_t kStillOpenSeconds = 60;
constexpr std::int64_t kOpenForSeconds = 24 * 60 * 60;
}  // namespace

void Lock::onEnable() {
    const DateTime now = runtime().clock().utcNow();
    // A time that cannot be read (written in another culture) counts as
    // missing, that is as now: the lock stays.
    const DateTime openUntil =
        saved::date(runtime().settings(), keys::DateOfNextLockout, runtime().culture(), runtime().log()).value_or(now);
    if (openUntil >= now.plusSeconds(kStillOpenSeconds)) {
        runtime().log().line(runtime().culture().format(now));
        object().setActive(false);
    }
    subscribe();
}

void Lock::onDestroy() { rewardSubscription_.reset(); }

// Once: the overlay is enabled again on every return to the menu panel,
// and a second subscription would pay a reward twice.
void Lock::subscribe() {
    if (rewardSubscription_) return;
    rewardSubscription_ = TarvikAdsManager::OnRewardedAdCompletedEvent.subscribe([this] { OnRewardedDone(); });
}

void Lock::UnlockLeverFor24h() {
    runtime().settings().setInt(keys::RewardNo, kLockReward);
    if (TarvikAdsManager* ads = TarvikAdsManager::instance.get()) ads->showRewardedVideoAd();
}

void Lock::OnRewardedDone() {
    auto& s = runtime().settings();
    if (s.getInt(keys::RewardNo, 0) != kLockReward) return;
    object().setActive(false);
    const std::string until = runtime().culture().format(runtime().clock().utcNow().plusSeconds(kOpenForSeconds));
    s.setString(keys::DateOfNextLockout, until);
    runtime().log().line(until);
    s.setInt(keys::RewardNo, 0);
}

void Lock::describe(Describe<Lock>& d) {
    d.operation("UnlockLeverFor24h", &Lock::UnlockLeverFor24h).operation("OnRewardedDone", &Lock::OnRewardedDone);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Lock)
