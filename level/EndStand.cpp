/*
 * Runs the closing sequence of a level from one trigger. The player's entry holds the bus, opens
 * its doors and queues five delayed calls by method name; they fall due in the order of their
 * delays, not of the lines that queue them. The same names are registered as operations in
 * describe.
 */
#include "level/EndStand.h"

#include "level/GameManagerU.h"
#include "level/BusContact.h"
#include "level/CurrentPlay.h"
#include "level/ShowHide.h"
#include "level/pickupPoints.h"

namespace busrun {

namespace {
constexpr double kClosingViewAt = 3;
constexpr double kDropAt = 4;
constexpr double kReleaseAt = 6;
constexpr double kCompleteAt = 8;
}  // namespace

void EndStand::onTriggerEnter(Collider& other) {
    if (!level::hasTag(other, level::kPlayerTag)) return;
    level::holdBus(runtime(), true);
    level::openDoors(runtime(), true);
    // The view changes at 3, passengers leave at 4, the bus is released at 6 and the level
    // completes at 8; the doors shut kDoorsShutAhead before the release.
    invoke("shutdoors", kReleaseAt - level::kDoorsShutAhead);
    invoke("droppasanger", kDropAt);
    invoke("statrtplayer", kReleaseAt);
    invoke("blackcam", kClosingViewAt);
    invoke("CompleteLevell", kCompleteAt);
    runtime().log().line("enddddd");
}

void EndStand::droppasanger() {
    const int level = level::currentLevel();
    // A level without a group of its own shows no passengers, and the rest of the sequence goes
    // on.
    if (!pasngerdrop || level < 1 || level > pickupPoints::kGroupedLevels) return;
    // Levels count from 1 and children from 0, so level 3 shows child 2.
    if (Object* group = pasngerdrop->child(static_cast<std::size_t>(level - 1))) group->setActive(true);
}

void EndStand::shutdoors() { level::openDoors(runtime(), false); }

void EndStand::statrtplayer() { level::holdBus(runtime(), false); }

void EndStand::blackcam() { setActive(fadecamera, true); }

void EndStand::CompleteLevell() {
    if (GameManagerU* gm = GameManagerU::instance.get()) gm->showlevelComplete();
}

void EndStand::describe(Describe<EndStand>& d) {
    d.field("pasngerdrop", &EndStand::pasngerdrop)
     .field("fadecamera", &EndStand::fadecamera)
     .operation("droppasanger", &EndStand::droppasanger)
     .operation("statrtplayer", &EndStand::statrtplayer)
     .operation("shutdoors", &EndStand::shutdoors)
     .operation("blackcam", &EndStand::blackcam)
     .operation("CompleteLevell", &EndStand::CompleteLevell);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(EndStand)
