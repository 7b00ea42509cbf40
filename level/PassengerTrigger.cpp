/*
 * Reacts to the tagged volumes the bus drives through. Entering one starts single events such as
 * hazards, tolls, notices and fines, while staying in one fills the stop ring or the tank a little
 * each physics step. Delayed steps go through invoke by operation name, and notices run as
 * routines that hide themselves again. RefuelBool and Refueling are static, so other code can read
 * them without an instance.
 */
#include "level/PassengerTrigger.h"

#include "level/GameManagerU.h"
#include "level/CurrentPlay.h"
#include "level/ShowHide.h"
#include "platform/Animator.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace busrun {

namespace {

constexpr double kHazardWarning = 3;
constexpr double kTollDelay = 0.1;
constexpr double kSpeedLimitNotice = 5;
constexpr double kNoticeSeconds = 3;

void enableAnimator(const Ref<Object>& barrier) {
    if (auto* animator = barrier ? barrier->get<Animator>() : nullptr) animator->setEnabled(true);
}

// Below level 1 neither the stop ring nor the pump responds.
bool onRoute() { return level::currentLevel() >= 1; }

}  // namespace

void PassengerTrigger::awake() { instance = Ref<PassengerTrigger>(this); }

void PassengerTrigger::start() {
    // Static flags outlive the scene, so a level left while refuelling would otherwise pass them
    // on to the next.
    RefuelBool = false;
    Refueling = false;
}

void PassengerTrigger::onDestroy() {
    // The reference is cleared only if it still points here, as a newer instance may have replaced
    // it in its awake.
    if (instance.is(this)) instance.reset();
}

void PassengerTrigger::onTriggerEnter(Collider& other) {
    const Object& o = other.object();
    // Every matching entry runs, in this order.
    if (o.compareTag(names::CrossingPeopleTag)) hazard(true);
    if (o.compareTag(names::TollPlazaTag)) invoke("OpenTollPlaza", kTollDelay);
    if (o.compareTag(names::SecondTollPlazaTag)) invoke("OpenTollPlaza2", kTollDelay);
    if (o.compareTag(names::SpeedLimitTag)) ShowSpeedLimitText();
    if (o.compareTag(names::SpeedCameraTag)) speedCamera();
    if (o.compareTag(names::FailedTag))
        if (GameManagerU* gm = GameManagerU::instance.get()) gm->showLevelFailed();
    if (o.compareTag(names::WaterTag)) hazard(false);
}

void PassengerTrigger::hazard(bool warn) {
    GameManagerU* gm = GameManagerU::instance.get();
    if (gm) setActive(gm->GamePlayPanel, false);
    if (warn) setActive(warmingPanel, true);
    // The string matches the operation name in describe, so the two must be changed together. The
    // failure follows 3 seconds later, with or without a warning.
    invoke("ShowLevelFailed", kHazardWarning);
}

void PassengerTrigger::speedCamera() {
    const auto* bus = object().get<VehicleController>();
    auto& settings = runtime().settings();
    // The speed must be above the limit: exactly 80 km/h is not fined.
    if (!bus || bus->speedKmh() <= kFineSpeedKmh) return;
    // The balance must exceed the fine, so 500 is left alone and 501 drops to 1. A bus let off for
    // speed or lack of cash keeps cashDeductCounter set, and a later camera can still fine it.
    if (settings.getInt(keys::TotalCash) <= kFine || !cashDeductCounter) return;
    cashDeductCounter = false;
    wallet::add(settings, -kFine);
    settings.save();
    // The fine is taken either way; only its notice gives way when a speed notice is already on
    // screen.
    if (!shown(SpeedLimitText) && !shown(OverSpeedText)) ShowOverSpeedText();
}

void PassengerTrigger::onTriggerStay(Collider& other) {
    if (!onRoute()) return;
    const float step = runtime().time().fixedDeltaTime;
    if (other.object().compareTag(names::StopTag))
        if (Image* ring = ParkingImage.get()) ring->setFillAmount(ring->fillAmount() + kRingFillPerSecond * step);
    if (other.object().compareTag(names::RefuelPointTag)) refuel();
}

void PassengerTrigger::refuel() {
    GameManagerU* gm = GameManagerU::instance.get();
    Image* gauge = gm ? gm->fuelImage.get() : nullptr;
    if (!gauge) return;
    // A gauge at exactly 1 still passes, so RefuelBool is also set for a bus that arrives full. At
    // 0.025 per second an empty tank takes 40 seconds.
    if (gauge->fillAmount() <= 1) {
        RefuelBool = true;
        gauge->setFillAmount(gauge->fillAmount() + kFuelPerSecond * runtime().time().fixedDeltaTime);
    }
    // The second gauge follows the tank until the first complete fill. The copy comes before D is
    // set, so the step that reaches full is still shown there.
    if (!D)
        if (Image* mirror = gm->tempfuelimage.get()) mirror->setFillAmount(gauge->fillAmount());
    // Refueling limits the notice to one for each stay; leaving the pump clears it, while D stays
    // set.
    if (gauge->fillAmount() >= 1 && !Refueling) {
        Refueling = true;
        D = true;
        ShowRefuelDone();
    }
}

void PassengerTrigger::onTriggerExit(Collider& other) {
    if (!onRoute() || !other.object().compareTag(names::RefuelPointTag)) return;
    RefuelBool = false;
    Refueling = false;
}

void PassengerTrigger::OpenTollPlaza() { enableAnimator(TollPlaza); }
void PassengerTrigger::OpenTollPlaza2() { enableAnimator(TollPlaza2); }

void PassengerTrigger::ShowLevelFailed() {
    if (GameManagerU* gm = GameManagerU::instance.get()) gm->showLevelFailed();
    // The panel is hidden even when no warning was shown, as after water.
    setActive(warmingPanel, false);
}

void PassengerTrigger::ShowSpeedLimitText() { startRoutine(level::showFor(SpeedLimitText, kSpeedLimitNotice)); }
void PassengerTrigger::ShowOverSpeedText() { startRoutine(level::showFor(OverSpeedText, kNoticeSeconds)); }
void PassengerTrigger::ShowRefuelDone() { startRoutine(level::showFor(RefuelCompleted, kNoticeSeconds)); }
void PassengerTrigger::EnoughFuel() { startRoutine(level::showFor(Enoughfueling, kNoticeSeconds)); }

void PassengerTrigger::describe(Describe<PassengerTrigger>& d) {
    d.field("instance", &instance)
     .field("RefuelBool", &RefuelBool)
     .field("Refueling", &Refueling)
     .field("warmingPanel", &PassengerTrigger::warmingPanel)
     .field("TollPlaza", &PassengerTrigger::TollPlaza)
     .field("TollPlaza2", &PassengerTrigger::TollPlaza2)
     .field("SpeedLimitText", &PassengerTrigger::SpeedLimitText)
     .field("OverSpeedText", &PassengerTrigger::OverSpeedText)
     .field("cashDeductCounter", &PassengerTrigger::cashDeductCounter)
     .field("ParkingImage", &PassengerTrigger::ParkingImage)
     .field("RefuelCompleted", &PassengerTrigger::RefuelCompleted)
     .field("Enoughfueling", &PassengerTrigger::Enoughfueling)
     .field("D", &PassengerTrigger::D)
     .operation("OpenTollPlaza", &PassengerTrigger::OpenTollPlaza)
     .operation("OpenTollPlaza2", &PassengerTrigger::OpenTollPlaza2)
     .operation("ShowLevelFailed", &PassengerTrigger::ShowLevelFailed)
     .operation("ShowSpeedLimitText", &PassengerTrigger::ShowSpeedLimitText)
     .operation("ShowOverSpeedText", &PassengerTrigger::ShowOverSpeedText)
     .operation("ShowRefuelDone", &PassengerTrigger::ShowRefuelDone)
     .operation("EnoughFuel", &PassengerTrigger::EnoughFuel);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(PassengerTrigger)
