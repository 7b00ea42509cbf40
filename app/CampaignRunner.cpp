#include "app/CampaignRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "level/Autopilot.h"
#include "level/GameManagerU.h"
#include "level/LevelRoute.h"
#include "level/PassengerTrigger.h"
#include "level/SuccessPanel.h"
#include "promo/XPromoPopup.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"
#include "state/SavedState.h"

namespace busrun {

namespace {

constexpr int kFirstTimedLevel = 21;
constexpr double kGateSeconds = 2.1;   // the gate hands over to the menu
constexpr double kLongestLoadSeconds = 20;  // a level that is not up by then will not come
constexpr double kEngineSeconds = 2.5; // the engine's start-up
constexpr int kSettleFrames = 6;
// The promotion popup after a level takes a tap outside it once it may
// close; the store's review sheet is put away.
constexpr const char* kPromotionPopup = "XPromoPopup";
constexpr const char* kOutsidePromotion = "XPromoPopup/Outside";
constexpr double kPromotionSeconds = XPromoPopup::kDefaultPreventCloseTime + 0.1;
constexpr const char* kReviewSheet = "ReviewSheet";
constexpr const char* kReviewNotNow = "ReviewSheet/Sheet/NotNow";
// How often the level is looked at while the autopilot drives: a tenth of a
// second, shorter than the bus takes through a speed camera's volume.
constexpr int kWatchFrames = 6;

// The speed cameras of the layout that is on, and whether the bus stood in each last frame.
struct Cameras {
    std::vector<const Object*> volumes;
    std::vector<bool> inside;
    int expectedFines = 0;

    explicit Cameras(const LevelRoute* route) {
        if (!route) return;
        const Object& layout = route->object();
        for (std::size_t k = 0; k < layout.childCount(); ++k)
            if (layout.child(k)->compareTag(names::SpeedCameraTag)) volumes.push_back(layout.child(k));
        inside.assign(volumes.size(), false);
    }

    // A camera fines a bus that drives in faster than the limit when the
    // wallet holds more than the fine; once in a level.
    void watch(const Object& bus, float speedKmh, int cash) {
        for (std::size_t k = 0; k < volumes.size(); ++k) {
            const Collider* box = volumes[k]->get<Collider>();
            if (!box) continue;
            const Vec3 local = volumes[k]->transform().rotation().inverse() *
                               (bus.transform().position() - volumes[k]->transform().position());
            const bool in = std::fabs(local.x) <= box->size.x * 0.5f && std::fabs(local.z) <= box->size.z * 0.5f;
            if (in && !inside[k] && speedKmh > PassengerTrigger::kFineSpeedKmh && cash > PassengerTrigger::kFine)
                expectedFines = 1;
            inside[k] = in;
        }
    }
};

const LevelRoute* activeRoute(Runtime& runtime) {
    for (Component* c : runtime.componentsOfClass(LevelRoute::kClassName))
        if (c->object().activeInHierarchy()) return dynamic_cast<const LevelRoute*>(c);
    return nullptr;
}

std::string twoDigits(int level) {
    char name[8];
    std::snprintf(name, sizeof name, "%02d", level);
    return name;
}

// The panel a button's path starts with.
std::string panelOf(const std::string& buttonPath) { return buttonPath.substr(0, buttonPath.find('/')); }

}  // namespace

CampaignRunner::CampaignRunner(Runtime& runtime, std::ostream& out, std::ostream& err, int first, int last, int bus)
    : runtime_(runtime), out_(out), err_(err), runner_(runtime, out, err), first_(first), last_(last), bus_(bus) {}

bool CampaignRunner::shown(const std::string& path) {
    std::size_t used = 0;
    if (!runner_.evaluate({"exists", path}, used).get<bool>()) return false;
    return runner_.evaluate({"shown", path}, used).get<bool>();
}

std::string CampaignRunner::text(const std::vector<std::string>& expr) {
    std::size_t used = 0;
    const auto value = runner_.evaluate(expr, used);
    return value.is_string() ? value.get<std::string>() : value.dump();
}

void CampaignRunner::step(double seconds) {
    runner_.execute("run " + std::to_string(seconds));
    simulated_ += seconds;
}

// The gate as a first-time player meets it: accept, skip the coin offers,
// and on to the menu.
void CampaignRunner::start() {
    // An app-open ad would cover the screens; the player would close it anyway.
    runner_.execute("ads appopen fails");
    if (first_ > 1) runner_.execute("prefs int levels " + std::to_string(first_ - 1));
    // A bus of the player's own, on show when the bus selection opens.
    if (bus_ >= 0) {
        runner_.execute("prefs int PlayerLock0 1");
        runner_.execute("prefs int PlayerLock" + std::to_string(bus_) + " 1");
        runner_.execute("prefs int Ind " + std::to_string(bus_));
    }
    runner_.execute("boot");
    runner_.frames(1);
    runner_.execute(std::string("click ") + names::AcceptPrivacy);
    for (const char* skip : {names::SkipRemoveAdsOffer, names::SkipAllLevelsOffer, names::SkipAllBusesOffer})
        if (shown(panelOf(skip))) runner_.execute(std::string("click ") + skip);
    step(kGateSeconds);
    runner_.frames(2);
}

// Whatever the menu or an ad puts over the screen, closed as a player would.
void CampaignRunner::closePopups() {
    // A promotion popup waits for its picture before it shows.
    std::size_t used = 0;
    if (runner_.evaluate({"exists", kPromotionPopup}, used).get<bool>()) runner_.frames(kSettleFrames);
    for (int round = 0; round < 4; ++round) {
        bool closed = false;
        if (text({"ads.onscreen"}) != "none") {
            runner_.execute("ads close");
            closed = true;
        }
        for (const char* button : {names::CloseDailyExtraCoins, names::CloseDailyReward}) {
            if (!shown(button)) continue;
            runner_.execute(std::string("click ") + button);
            closed = true;
        }
        if (shown(kReviewSheet)) {
            runner_.execute(std::string("click ") + kReviewNotNow);
            closed = true;
        }
        if (shown(kPromotionPopup)) {
            step(kPromotionSeconds);
            runner_.execute(std::string("click ") + kOutsidePromotion);
            closed = true;
        }
        runner_.frames(1);
        if (!closed) return;
    }
}

// Play, the level's box in the grid, the bus, and the level loads.
void CampaignRunner::enterFromMenu(int level) {
    closePopups();
    runner_.execute(std::string("click ") + names::PlayFromMenu);
    runner_.frames(1);
    runner_.execute(std::string("click ") + names::LevelGridBoxPrefix + twoDigits(level));
    runner_.frames(1);
    // The bus selection: its choose button takes the bus on show (the first
    // one, which a new player owns, or the campaign's own) and loads the level.
    runner_.execute(std::string("click ") + names::ChooseBus);
    waitForLevel({});
}

// Frame by frame until the level's scene has replaced the one before (the
// manager named is gone and a new one is up), then the same few frames
// whichever way the level was reached: every level starts its play as
// many frames after its scene woke, so it plays alike alone or in a stretch.
void CampaignRunner::waitForLevel(const Ref<GameManagerU>& before) {
    const auto most = static_cast<long long>(kLongestLoadSeconds / ScenarioRunner::kFrameSeconds);
    for (long long k = 0; k < most && (before || !GameManagerU::instance); ++k) {
        // An ad put up on the way is closed as a player would.
        if (text({"ads.onscreen"}) != "none") runner_.execute("ads close");
        runner_.frames(1);
        simulated_ += ScenarioRunner::kFrameSeconds;
    }
    runner_.frames(kSettleFrames);
    simulated_ += kSettleFrames * ScenarioRunner::kFrameSeconds;
}

CampaignLevel CampaignRunner::play(int level) {
    CampaignLevel result;
    result.level = level;
    const int cashBefore = runtime_.settings().getInt(keys::TotalCash);
    closePopups();
    for (const char* button : {names::LevelDescriptionOk, names::EnginePanelOk, names::EngineButton})
        runner_.execute(std::string("click ") + button);
    const double startedAt = simulated_;
    step(kEngineSeconds);
    runner_.execute("autopilot on");

    Cameras cameras(activeRoute(runtime_));
    const Autopilot* pilot = nullptr;
    for (Component* c : runtime_.componentsOfClass(Autopilot::kClassName)) pilot = dynamic_cast<const Autopilot*>(c);
    const Ref<Object> driven(runtime_.findWithTag(tags::Player));
    bool refuelling = false;
    result.outcome = "timeout";
    while (simulated_ - startedAt < kLevelTimeLimit) {
        runner_.frames(kWatchFrames);
        simulated_ += kWatchFrames * ScenarioRunner::kFrameSeconds;
        const GameManagerU* gm = GameManagerU::instance.get();
        if (!gm) break;
        if (const Object* bus = driven.get()) {
            const auto* vehicle = bus->get<VehicleController>();
            cameras.watch(*bus, vehicle ? vehicle->speedKmh() : 0.0f, runtime_.settings().getInt(keys::TotalCash));
        }
        const bool atPump = pilot && pilot->state == Autopilot::kRefuelling;
        if (atPump && !refuelling) ++result.refuelStops;
        refuelling = atPump;
        if (gm->levelSuccess) {
            result.outcome = "complete";
            break;
        }
        // In the story the empty tank stops the game under its popup.
        if (busrun::shown(gm->NeedMoreFuelWindow)) {
            result.outcome = "out of fuel";
            break;
        }
        if (gm->LevelFailBool || busrun::shown(gm->levelFailedPanel)) {
            result.outcome = "failed";
            break;
        }
    }
    result.seconds = simulated_ - startedAt;
    if (result.outcome == "timeout")
        err_ << "campaign: level " << level << " stuck at " << text({"ground-position", "tag:" + std::string(tags::Player)})
             << ", the autopilot " << (pilot ? pilot->state : std::string("missing")) << '\n';
    runner_.execute("autopilot off");
    runner_.frames(1);
    const std::string fuel = text({"fill", names::FuelGauge});
    result.fuelLeft = fuel == "null" ? 0.0f : std::stof(fuel);
    result.coins = runtime_.settings().getInt(keys::TotalCash);
    if (level >= kFirstTimedLevel) result.countdownLeft = std::stod(text({"levelTimer.level" + std::to_string(level)}));
    result.fines = cameras.expectedFines;
    const int reward = result.outcome == "complete" ? SuccessPanel::kLevelReward : 0;
    result.coinsAddUp = result.coins == cashBefore + reward - cameras.expectedFines * PassengerTrigger::kFine;
    return result;
}

// Next on the complete screen: the next level at once, or the menu. What
// comes up over the complete screen first is taken as a player would: the
// prize of a first completion collected, the rating thanked.
bool CampaignRunner::goOn(int level) {
    for (const char* button : {names::CollectPrize, names::ThankForRating})
        if (shown(button)) runner_.execute(std::string("click ") + button);
    const Ref<GameManagerU> finished = GameManagerU::instance;
    runner_.execute(std::string("click ") + names::NextLevel);
    if (level == kLevels) return true;
    waitForLevel(finished);
    if (text({"scene"}) == names::GamePlayScene && text({"LevelSelectionDemo.currentLevel"}) == std::to_string(level + 1)) return true;
    if (text({"scene"}) != names::MenuScene) return false;
    enterFromMenu(level + 1);
    return text({"scene"}) == names::GamePlayScene;
}

int CampaignRunner::run() {
    const auto wallStart = std::chrono::steady_clock::now();
    try {
        start();
        if (text({"scene"}) != names::MenuScene) {
            err_ << "campaign: the game did not reach the menu\n";
            return 1;
        }
        enterFromMenu(first_);
        for (int level = first_; level <= last_; ++level) {
            const CampaignLevel r = play(level);
            levels_.push_back(r);
            char line[200];
            std::snprintf(line, sizeof line, "level %2d  %7.1f s  fuel %.3f  coins %7d  fines %d  pumps %d  %s%s%s", r.level,
                          r.seconds, r.fuelLeft, r.coins, r.fines, r.refuelStops, r.outcome.c_str(),
                          r.countdownLeft >= 0 ? ("  clock left " + std::to_string(static_cast<int>(r.countdownLeft)) + " s").c_str() : "",
                          r.coinsAddUp ? "" : "  COINS DO NOT ADD UP");
            out_ << line << std::endl;
            if (r.outcome != "complete" || !r.coinsAddUp || level == last_) break;
            if (!goOn(level)) {
                err_ << "campaign: Next after level " << level << " led nowhere\n";
                break;
            }
        }
    } catch (const std::exception& e) {
        err_ << "campaign: " << e.what() << '\n';
    }
    int completed = 0;
    bool coins = true;
    for (const auto& r : levels_) {
        completed += r.outcome == "complete";
        coins = coins && r.coinsAddUp;
    }
    const int progress = saved::levelsCompleted(runtime_.settings(), runtime_.log());
    const int wanted = last_ - first_ + 1;
    out_ << "campaign: " << completed << " of " << wanted << " levels complete, levels " << progress << ", "
         << static_cast<long long>(simulated_) << " s simulated, coins "
         << runtime_.settings().getInt(keys::TotalCash) << (coins ? " (as met)" : " (do not add up)") << '\n';
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    char speed[120];
    std::snprintf(speed, sizeof speed, "campaign: %.1f s of wall time, %.0f times real time\n", wall,
                  wall > 0 ? simulated_ / wall : 0.0);
    out_ << speed;
    return completed == wanted && progress == last_ && coins ? 0 : 1;
}

}  // namespace busrun
