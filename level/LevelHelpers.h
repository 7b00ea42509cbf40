#pragma once
// Small questions every part of a level asks: the game mode, the level
// number, whether a collider belongs to the bus, and holding the bus still.

#include "ads/TarvikAdsManager.h"
#include "modes/GameModeManager.h"
#include "modes/PlayRequest.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/SavedKeys.h"

namespace busrun::level {

inline constexpr const char* kPlayerTag = tags::Player;

inline GameMode currentMode() {
    const GameModeManager* m = GameModeManager::Instance.get();
    return m ? m->m_gameMode : GameMode::STORY_MODE;
}

inline int currentLevel() { return PlayRequest::level; }

// The object a collider stands for: its body's object when it moves with one.
inline const Object& ownerOf(const Collider& c) {
    const Rigidbody* body = c.attachedRigidbody();
    return body ? body->object() : c.object();
}

inline bool hasTag(const Collider& c, const char* tag) {
    return c.object().compareTag(tag) || ownerOf(c).compareTag(tag);
}

// Holds the bus still (true) or lets it drive again (false).
inline void holdBus(Runtime& runtime, bool hold) {
    Object* bus = runtime.findWithTag(kPlayerTag);
    if (auto* body = bus ? bus->get<Rigidbody>() : nullptr) body->setKinematic(hold);
}

// A screen asks for a rewarded video: its reward number tells the
// listeners whose the reward is.
inline void askForRewardedVideo(Runtime& runtime, int rewardNo) {
    runtime.settings().setInt(keys::RewardNo, rewardNo);
    if (auto* ads = TarvikAdsManager::instance.get()) ads->showRewardedVideoAd();
}

// A notice shown for a while: seconds of game time, or of real time (it
// runs on while the game is paused).
inline Routine showFor(Ref<Object> notice, double seconds, bool realTime = false) {
    setActive(notice, true);
    if (realTime) co_await WaitRealSeconds{seconds};
    else co_await WaitSeconds{seconds};
    setActive(notice, false);
}

}  // namespace busrun::level
