/*
 * Takes the player from consent to the menu, with the saved settings deciding each turn. start()
 * either waits on the privacy panel or goes straight to LoadingGame(); Accept() goes through the
 * coin offers first. Both ways lead to Onloadingcross(), whose timer runs loadads(), which asks
 * for the ads and loads the menu a frame later. A purchase pays, writes its flags and sets a timer
 * for one(), two() or three(), which read the flags back to find the next offer.
 */
#include "startup/PrivacyManager.h"

#include <cstdio>

#include "ads/KWDAdsManager.h"
#include "ads/ZentivoAds.h"
#include "menu/MenuCalls.h"
#include "platform/Runtime.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"
#include "state/SavedState.h"
#include "state/Wallet.h"

namespace busrun {

namespace {

constexpr int kMenuIndex = 1;
constexpr double kAdsDelay = 2;
constexpr double kNextOfferDelay = 2;
constexpr float kActivateAt = 0.9f;
// One below saved::kLastLevel, so buying the levels does not count level 30 as finished.
constexpr int kAllLevelsOpen = 29;
constexpr int kLastBus = 12;
constexpr const char* kLoadingText = "Loading: 0%";
constexpr int kBannerSceneCode = 2;
constexpr int kInterstitialSceneCode = 0;

bool isSet(const SavedSettings& s, const char* key) { return s.getInt(key) == 1; }

void setAll(SavedSettings& s, std::initializer_list<const char*> flags) {
    for (const char* key : flags) s.setInt(key, 1);
}

// Opening every level never takes progress back: a player who finished
// level 30 keeps it.
void openAllLevels(SavedSettings& s, Log& log) {
    // The clamped reading decides: 12 becomes 29, a stored -5 reads as 0 and becomes 29, and 30 is
    // left alone.
    if (saved::levelsCompleted(s, log) < kAllLevelsOpen) s.setInt(keys::Levels, kAllLevelsOpen);
}

// A number in the default format, six significant digits: "90", "0.9",
// "33.3333".
std::string numberText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace

// ---- life cycle -----------------------------------------------------------------

void PrivacyManager::awake() { instance = Ref<PrivacyManager>(this); }

void PrivacyManager::start() {
    // Comes before the consent check, so that OpenOfferSequence() finds all three offers taken if
    // everything was already unlocked before the first Accept().
    markOffersTakenWhenAllUnlocked();
    // Consent is asked for, not assumed: until it has been given once, the
    // privacy panel waits for Accept().
    if (runtime().settings().getInt(keys::PrivacyAccepted) != 1) {
        setActive(llloading, false);
        setActive(privacypanal, true);
        return;
    }
    LoadingGame();
}

void PrivacyManager::markOffersTakenWhenAllUnlocked() {
    auto& s = runtime().settings();
    if (!isSet(s, keys::BoughtUnlockEverything) && !isSet(s, keys::UnlockAll)) return;
    setAll(s, {keys::BoughtTenThousandCoins, keys::BoughtThroughCoinsRemoveAds, keys::BoughtThroughCoinsUnlockAllLevels,
               keys::BoughtThroughCoinsUnlockAllBuses, keys::FirstCardBuy});
}

void PrivacyManager::onDisable() { propagateUnlockEverything(); }

// Needs all three coin flags. Buying the buses sets the three at once, but not RemoveAds,
// AdsUnlock, LevelsUnlock or the level count; those follow here when the object is disabled.
void PrivacyManager::propagateUnlockEverything() {
    auto& s = runtime().settings();
    if (!isSet(s, keys::BoughtThroughCoinsRemoveAds) || !isSet(s, keys::BoughtThroughCoinsUnlockAllLevels) ||
        !isSet(s, keys::BoughtThroughCoinsUnlockAllBuses))
        return;
    setAll(s, {keys::BoughtTenThousandCoins, keys::BoughtThroughCoinsRemoveAds, keys::BoughtThroughCoinsUnlockAllLevels,
               keys::BoughtThroughCoinsUnlockAllBuses, keys::LevelsUnlock, keys::AdsUnlock, keys::RemoveAds,
               keys::UnlockAll});
    openAllLevels(s, runtime().log());
}

void PrivacyManager::onDestroy() {
    // Another manager may have taken instance in its awake(); destroying this one must not clear
    // that.
    if (instance.is(this)) instance.reset();
}

// ---- consent and the way to the menu ---------------------------------------------------

// A first run: the answer is recorded, then the coin offers come before the
// menu; the sequence's last step goes on toward the menu.
void PrivacyManager::Accept() {
    recordConsent();
    OpenOfferSequence();
}

void PrivacyManager::OpenPrivacy() { runtime().links().open(privacyPolicyUrl, runtime().log()); }

void PrivacyManager::LoadingGame() {
    recordConsent();
    // Must come after recordConsent(), which switches this same panel off; the other way round it
    // would stay hidden while the timer runs.
    setActive(llloading, true);
    Onloadingcross();
}

void PrivacyManager::recordConsent() {
    runtime().settings().setInt(keys::PrivacyAccepted, 1);
    setActive(llloading, false);
    if (Text* t = m_Text.get()) t->text = kLoadingText;
    setActive(privacypanal, false);
}

void PrivacyManager::Onloadingcross() { invoke("loadads", kAdsDelay); }

void PrivacyManager::loadads() {
    // Without a facade the ads are skipped and the menu still loads.
    if (ZentivoAds* facade = ZentivoAds::Instance()) {
        facade->ShowSmartBanner(kBannerSceneCode);
        facade->ShowInterstitial(kInterstitialSceneCode);
    }
    startRoutine(goToMainNextFrame());
}

Routine PrivacyManager::goToMainNextFrame() {
    co_await NextFrame{};
    GoToMain();
}

void PrivacyManager::GoToMain() { runtime().loadScene(kMenuIndex); }

void PrivacyManager::LoadScene() { startRoutine(loadMenuWithProgress()); }

Routine PrivacyManager::loadMenuWithProgress() {
    co_await NextFrame{};
    menuLoad_ = runtime().loadSceneAsync(names::MenuScene);
    // Set before the first wait inside the loop, so that the scene is held back until the loop
    // allows it at 0.9.
    menuLoad_->allowSceneActivation = false;
    runtime().log().line("Pro :" + numberText(menuLoad_->progress()));
    // Runs once a frame: progress 0.45 shows "Loading: 45%". From 0.9 on activation is allowed,
    // and the loop goes on until the load reports itself done.
    while (!menuLoad_->isDone()) {
        if (Text* t = m_Text.get()) t->text = "Loading: " + numberText(menuLoad_->progress() * 100) + "%";
        if (menuLoad_->progress() >= kActivateAt) menuLoad_->allowSceneActivation = true;
        co_await NextFrame{};
    }
}

// ---- the coin offers ----------------------------------------------------------------------

void PrivacyManager::showOffers(bool removeAds, bool allLevels, bool allBuses) {
    // Sets all three panels on each call, so showing one offer hides the one before; three falses
    // clear them all.
    setActive(afterremoveadspanel, removeAds);
    setActive(afterunloclalllevelspanel, allLevels);
    setActive(afterunlockallbussespanel, allBuses);
}

// Ad removal bought in the menu counts as taken here too.
bool PrivacyManager::removeAdsTaken() const {
    const auto& s = runtime().settings();
    return isSet(s, keys::BoughtThroughCoinsRemoveAds) || isSet(s, keys::RemoveAds);
}

// The first offer not yet taken wins, in the order of the checks: with ad removal bought in the
// menu and nothing else, the levels panel comes up. With nothing left to offer, the timer toward
// the menu starts at once.
void PrivacyManager::OpenOfferSequence() {
    const auto& s = runtime().settings();
    if (!removeAdsTaken()) return showOffers(true, false, false);
    if (!isSet(s, keys::BoughtThroughCoinsUnlockAllLevels)) return showOffers(false, true, false);
    if (!isSet(s, keys::BoughtThroughCoinsUnlockAllBuses)) return showOffers(false, false, true);
    showOffers(false, false, false);
    setActive(llloading, true);
    Onloadingcross();
}

bool PrivacyManager::pay() {
    auto& s = runtime().settings();
    const int coins = s.getInt(keys::TotalCash);
    // Checked before paying, since wallet::add() stops only at the 32-bit limits and would let the
    // balance go below zero. 2000 coins pass and leave 0; 1999 bring up the panel and change
    // nothing.
    if (coins < kOfferPrice) {
        setActive(InSufficentCoins, true);
        return false;
    }
    wallet::add(s, -kOfferPrice);
    return true;
}

void PrivacyManager::boughtoncoinsra() {
    if (!pay()) return;
    setActive(congratspanelra, true);
    setAll(runtime().settings(), {keys::AdsUnlock, keys::RemoveAds, keys::BoughtThroughCoinsRemoveAds});
    KWDAdsManager::HideBannerAdIngame(runtime());
    // The flags are written by now, so one() can go by them; the congratulation stays up for the
    // two seconds in between.
    invoke("one", kNextOfferDelay);
}

void PrivacyManager::boughtoncoinslev() {
    if (!pay()) return;
    setActive(congratspanellev, true);
    auto& s = runtime().settings();
    openAllLevels(s, runtime().log());
    setAll(s, {keys::LevelsUnlock, keys::BoughtThroughCoinsUnlockAllLevels});
    invoke("two", kNextOfferDelay);
}

void PrivacyManager::boughtoncoinsbus() {
    if (!pay()) return;
    setActive(congratspanelbus, true);
    auto& s = runtime().settings();
    // Writes PlayerLock1 to PlayerLock12; bus 0 belongs to every player and gets no key here.
    for (int bus = 1; bus <= kLastBus; ++bus) s.setInt(keys::playerLock(bus), 1);
    setAll(s, {keys::PlayerLocksssss, keys::BoughtThroughCoinsUnlockAllBuses, keys::UnlockAll, keys::BoughtTenThousandCoinss,
               keys::BoughtTenThousandCoins, keys::BoughtUnlockEverything, keys::BoughtThroughCoinsRemoveAds,
               keys::BoughtThroughCoinsUnlockAllLevels, keys::EverythingCoin, keys::IsFirstTime});
    invoke("three", kNextOfferDelay);
}

// Runs from the timer of boughtoncoinsra(). With the levels already bought it hands on to two() at
// once, and with the buses bought too the same call ends in three().
void PrivacyManager::one() {
    if (isSet(runtime().settings(), keys::BoughtThroughCoinsUnlockAllLevels)) return two();
    setActive(congratspanelra, false);
    showOffers(false, true, false);
}

void PrivacyManager::two() {
    if (isSet(runtime().settings(), keys::BoughtThroughCoinsUnlockAllBuses)) return three();
    setActive(congratspanellev, false);
    showOffers(false, false, true);
}

// The end of the chain, reached from the timer of boughtoncoinsbus() or straight from two(); it
// goes on to the menu just as OpenOfferSequence() does with nothing left.
void PrivacyManager::three() {
    setActive(congratspanelbus, false);
    showOffers(false, false, false);
    setActive(llloading, true);
    Onloadingcross();
}

// ---- what tools can reach ---------------------------------------------------------------

void PrivacyManager::describe(Describe<PrivacyManager>& d) {
    // invoke() is given loadads, one, two and three as text, matching the operation names below;
    // rename both together.
    d.field("instance", &instance)
     .field("privacypanal", &PrivacyManager::privacypanal)
     .field("llloading", &PrivacyManager::llloading)
     .field("m_Text", &PrivacyManager::m_Text)
     .field("afterremoveadspanel", &PrivacyManager::afterremoveadspanel)
     .field("afterunloclalllevelspanel", &PrivacyManager::afterunloclalllevelspanel)
     .field("afterunlockallbussespanel", &PrivacyManager::afterunlockallbussespanel)
     .field("congratspanelra", &PrivacyManager::congratspanelra)
     .field("congratspanellev", &PrivacyManager::congratspanellev)
     .field("congratspanelbus", &PrivacyManager::congratspanelbus)
     .field("InSufficentCoins", &PrivacyManager::InSufficentCoins)
     .field("privacyPolicyUrl", &PrivacyManager::privacyPolicyUrl)
     .operation("Accept", &PrivacyManager::Accept)
     .operation("OpenPrivacy", &PrivacyManager::OpenPrivacy)
     .operation("LoadingGame", &PrivacyManager::LoadingGame)
     .operation("Onloadingcross", &PrivacyManager::Onloadingcross)
     .operation("loadads", &PrivacyManager::loadads)
     .operation("GoToMain", &PrivacyManager::GoToMain)
     .operation("LoadScene", &PrivacyManager::LoadScene)
     .operation("OpenOfferSequence", &PrivacyManager::OpenOfferSequence)
     .operation("boughtoncoinsra", &PrivacyManager::boughtoncoinsra)
     .operation("boughtoncoinslev", &PrivacyManager::boughtoncoinslev)
     .operation("boughtoncoinsbus", &PrivacyManager::boughtoncoinsbus)
     .operation("one", &PrivacyManager::one)
     .operation("two", &PrivacyManager::two)
     .operation("three", &PrivacyManager::three);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(PrivacyManager)
