/*
 * Routes the chosen game mode and runs the bet mode's screens from tutorial to stake to bus
 * selection. The mode choice arrives as an event from the game-mode manager, and a stake is taken
 * from the wallet only after its index and the player's coins have been checked. A player who is
 * short of coins is shown another screen, and a rewarded video can pay coins into the wallet. The
 * video events are shared with other screens, so a flag set when the video is requested here
 * decides whether its result counts.
 */
#include "menu/MenuBetModeController.h"

#include "ads/TarvikAdsManager.h"
#include "menu/MenuCalls.h"
#include "menu/MenuManager.h"
#include "modes/GameModeManager.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace busrun {


void MenuBetModeController::start() {
    GameModeManager* modes = GameModeManager::Instance.get();
    if (!modes) {
        runtime().log().line("MenuBetModeController: no game-mode manager; mode choices go nowhere.");
        return;
    }
    // Kept for ChooseBet, which does nothing while this reference is empty.
    modes_ = Ref<GameModeManager>(modes);
    modeSubscription_ = modes->Entity_OnGameModeSelected.subscribe([this](GameMode mode) { route(mode); });
}

void MenuBetModeController::onDestroy() {
    // The manager outlives the menu: it must not call back into it.
    modeSubscription_.reset();
}

// The video events are heard only while this object is enabled, whereas the mode choice is heard
// from start until destruction.
void MenuBetModeController::onEnable() {
    videoSubscription_ = TarvikAdsManager::OnRewardedAdCompletedEvent.subscribe([this] { VideoReward(); });
    noVideoSubscription_ = TarvikAdsManager::OnRewardedAdNotGrantedEvent.subscribe([this] { VideoNotGranted(); });
}

void MenuBetModeController::onDisable() {
    videoSubscription_.reset();
    noVideoSubscription_.reset();
}

// Bet mode is handled before the menu lookup because it needs only this object's own screen. Event
// mode has its own entry in the menu, and every other mode takes the ordinary play path.
void MenuBetModeController::route(GameMode mode) {
    if (mode == GameMode::BET_MODE) return OnSelectedBetMode();
    MenuManager* menu = MenuManager::instance.get();
    if (!menu) return;
    if (mode == GameMode::EVENT_MODE) return menu->OnClickPlayEvent(GameMode::EVENT_MODE);
    menu->OnclickPlay();
}

void MenuBetModeController::OnSelectedBetMode() { setActive(m_tutorialScreen, true); }

void MenuBetModeController::OpenChooseScreen() {
    setActive(m_tutorialScreen, false);
    setActive(m_chooseScreen, true);
}

void MenuBetModeController::ChooseBet(int index) {
    GameModeManager* modes = modes_.get();
    if (!modes) return;
    const auto& prices = modes->Prices();
    // The index comes from the button, so it is checked against the price list before anything is
    // read or paid.
    if (index < 0 || index >= static_cast<int>(prices.size())) {
        runtime().log().line("MenuBetModeController: no stake " + std::to_string(index) + "; nothing is paid.");
        return;
    }
    auto& s = runtime().settings();
    const int stake = prices[static_cast<std::size_t>(index)];
    // Having exactly the stake is enough: 500 coins cover a stake of 500 and leave 0.
    if (wallet::coins(s) < stake) {
        setActive(m_chooseScreen, false);
        setActive(m_notEnoughCoinsScreen, true);
        return;
    }
    modes->SetBetCash(stake);
    // The amount taken is read back from the manager, so the stake must be set first; the wallet
    // then loses what the manager holds as the bet. Widening comes before the minus sign, so the
    // negation is done in the larger type.
    wallet::add(s, -static_cast<long long>(modes->BetCash()));
    modes->SetBetIndex(index);
    menu::refreshCoins();
    setActive(m_busSelectionCanvas, true);
    setActive(m_menuCavas, false);
    // The bus selection shows the buses in the store's showroom.
    if (MenuManager* menu = MenuManager::instance.get()) menu->onclickstorelevelselection();
    // Closes the choice screen last, once the bus selection is showing.
    CloseScreens();
}

void MenuBetModeController::WatchVideo() {
    // Set before the request, so that a result reported during the call would already find the
    // flag.
    m_wathingVideo = true;
    if (TarvikAdsManager* ads = TarvikAdsManager::instance.get()) ads->showRewardedVideoAd();
}

void MenuBetModeController::VideoReward() {
    // This screen goes by its own flag, not by the reward number.
    if (!m_wathingVideo) return;
    // Cleared before paying, so one request pays at most once; a further completed video finds the
    // flag down and adds nothing.
    m_wathingVideo = false;
    auto& s = runtime().settings();
    wallet::add(s, kVideoCoins);
    menu::refreshCoins();
    // All the bet screens close after the reward, so the player has to choose bet mode again to
    // place a stake.
    CloseScreens();
}

// The video asked for here ended without its coins (none in stock, a failed
// show, closed early): the flag goes with it, so that a later video asked
// for by another screen does not pay this one's coins.
void MenuBetModeController::VideoNotGranted() { m_wathingVideo = false; }

void MenuBetModeController::CloseScreens() {
    setActive(m_tutorialScreen, false);
    setActive(m_chooseScreen, false);
    setActive(m_notEnoughCoinsScreen, false);
}

void MenuBetModeController::describe(Describe<MenuBetModeController>& d) {
    d.field("m_tutorialScreen", &MenuBetModeController::m_tutorialScreen)
     .field("m_chooseScreen", &MenuBetModeController::m_chooseScreen)
     .field("m_notEnoughCoinsScreen", &MenuBetModeController::m_notEnoughCoinsScreen)
     .field("m_menuCavas", &MenuBetModeController::m_menuCavas)
     .field("m_busSelectionCanvas", &MenuBetModeController::m_busSelectionCanvas)
     .field("m_wathingVideo", &MenuBetModeController::m_wathingVideo)
     .operation("OnSelectedBetMode", &MenuBetModeController::OnSelectedBetMode)
     .operation("OpenChooseScreen", &MenuBetModeController::OpenChooseScreen)
     .operation("ChooseBet", &MenuBetModeController::ChooseBet)
     .operation("WatchVideo", &MenuBetModeController::WatchVideo)
     .operation("CloseScreens", &MenuBetModeController::CloseScreens);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(MenuBetModeController)
