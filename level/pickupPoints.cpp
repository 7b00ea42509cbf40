/*
 * Runs a stop as a timetable: when the bus enters, it is held with its doors open, and the
 * remaining methods are scheduled by name with delays counted from that moment. Usually the
 * passengers walk at 5 seconds, the view cuts away at 8, the group and marker change at 11 and the
 * bus is released at 13. The names given to invoke are also listed in describe, so a rename has to
 * touch both.
 */
#include "level/pickupPoints.h"

#include "level/GameManagerU.h"
#include "level/BusContact.h"
#include "level/CurrentPlay.h"
#include "level/ShowHide.h"
#include "level/PassengerTrigger.h"
#include "level/Passengers.h"
#include "platform/AnimationPlayer.h"
#include "platform/ui/Image.h"
#include "state/GameNames.h"

namespace busrun {

namespace {

constexpr double kWalkAt = 5;
constexpr double kCutAwayAt = 8;
constexpr double kGroupGoesAt = 11;
constexpr double kReleaseAt = 13;
constexpr double kCutAwaySeconds = 6;
// Level 19 cuts away a second earlier; level 1 ends at its first stop.
constexpr int kTalkingLevel = 19;
constexpr double kTalkingCutAwayAt = 7;
constexpr double kTalkingGroupGoesAt = 10;
constexpr double kLevelOneCutAwayAt = 7;
constexpr double kLevelOneCompleteAt = 13;

// Levels count from 1 and children from 0, so level 5 gets child 4; a level outside 1 to 20 gets
// no group.
Object* groupOfLevel(const Ref<Object>& groups) {
    const int level = level::currentLevel();
    if (!groups || level < 1 || level > pickupPoints::kGroupedLevels) return nullptr;
    return groups->child(static_cast<std::size_t>(level - 1));
}

}  // namespace

void pickupPoints::start() {
    if (Object* group = groupOfLevel(StandPasengers)) group->setActive(true);
}

void pickupPoints::onTriggerEnter(Collider& other) {
    if (!level::hasTag(other, level::kPlayerTag)) return;
    const int level = level::currentLevel();
    const bool talking = level == kTalkingLevel;
    invoke("showfadecam", talking ? kTalkingCutAwayAt : kCutAwayAt);
    invoke("disablepasenger", talking ? kTalkingGroupGoesAt : kGroupGoesAt);
    invoke("startplayer", kReleaseAt);
    level::holdBus(runtime(), true);
    level::openDoors(runtime(), true);
    // Set relative to the release, so the doors start closing while the bus is still held.
    invoke("shutdoors", kReleaseAt - level::kDoorsShutAhead);
    invoke("EnablePassengers", kWalkAt);
    if (level == 1) {
        // Added to the calls above, which stay scheduled.
        invoke("showfadecam", kLevelOneCutAwayAt);
        invoke("CompleteLevell", kLevelOneCompleteAt);
    }
    // The talking passenger's script polls this static flag and clears it itself with its first
    // step.
    if (talking && object().compareTag(names::TalkingStopTag)) GameManagerU::femaleTalkingBool = true;
}

void pickupPoints::EnablePassengers() {
    for (Object* p : runtime().findAllWithTag(names::WaitingPassengersTag)) {
        if (auto* walk = p->get<AnimationPlayer>()) walk->setEnabled(true);
        if (auto* passenger = p->get<Passengers>()) passenger->setEnabled(true);
    }
}

void pickupPoints::showfadecam() {
    setActive(fadecamera, true);
    // Counted from the cut-away itself: a view shown at 8 goes at 14, one second after the
    // release, while on level 19 it goes at 13.
    invoke("offfadecam", kCutAwaySeconds);
}

void pickupPoints::offfadecam() { setActive(fadecamera, false); }

void pickupPoints::disablepasenger() {
    if (PassengerTrigger* events = PassengerTrigger::instance.get())
        if (Image* ring = events->ParkingImage.get()) ring->setFillAmount(0);
    // Hides the parent of all the groups, and with it the one that start switched on.
    setActive(StandPasengers, false);
    setActive(currentpoint, false);
    setActive(nextpoint, true);
}

void pickupPoints::shutdoors() { level::openDoors(runtime(), false); }

void pickupPoints::startplayer() { level::holdBus(runtime(), false); }

void pickupPoints::CompleteLevell() {
    if (GameManagerU* gm = GameManagerU::instance.get()) gm->showlevelComplete();
}

void pickupPoints::describe(Describe<pickupPoints>& d) {
    d.field("StandPasengers", &pickupPoints::StandPasengers)
     .field("fadecamera", &pickupPoints::fadecamera)
     .field("currentpoint", &pickupPoints::currentpoint)
     .field("nextpoint", &pickupPoints::nextpoint)
     .operation("EnablePassengers", &pickupPoints::EnablePassengers)
     .operation("showfadecam", &pickupPoints::showfadecam)
     .operation("offfadecam", &pickupPoints::offfadecam)
     .operation("disablepasenger", &pickupPoints::disablepasenger)
     .operation("startplayer", &pickupPoints::startplayer)
     .operation("shutdoors", &pickupPoints::shutdoors)
     .operation("CompleteLevell", &pickupPoints::CompleteLevell);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(pickupPoints)
