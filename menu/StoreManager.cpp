/*
 * Runs the store on saved settings: the balance, one lock value per bus, the position browsed to
 * and the bus chosen. Browsing saves the new position, then reads it back to show that bus and set
 * the buttons by its lock. That check also sets isBuy, which decides whether Buy spends coins or
 * chooses the bus. Members such as Index and _TotalCash are working copies, refreshed from the
 * settings.
 */
#include "menu/StoreManager.h"

#include <cmath>
#include <cstdio>

#include "ads/TarvikAdsManager.h"
#include "menu/MenuCalls.h"
#include "menu/MenuManager.h"
#include "menu/SmoothCamera2D.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"
#include "services/CustomAnalytics.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace busrun {


namespace {

constexpr double kDialogueSeconds = 3;
constexpr const char* kPurchased = "Purchased!";
constexpr const char* kNotEnoughCash = "Not Enough Cash!";
constexpr const char* kWatchToGetCash = "Watch to Get Cash";
// A message with this in it is a purchase; any other asks for more coins.
constexpr const char* kPurchaseMark = "chased";
constexpr const char* kDialogueText = "Purchased";
constexpr const char* kDesignEvent = "use_coins_to_buy_skin";


// Looks at the object's own switch, not at whether its parents are on; a missing reference counts
// as hidden.
bool shownSelf(const Ref<Object>& o) { return o && o->activeSelf(); }

void setText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

// Finds the first direct child that has a Text; deeper descendants are not searched.
Text* textChild(Object& o) {
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (auto* t = o.child(i)->get<Text>()) return t;
    return nullptr;
}

}  // namespace

// ---- life cycle -----------------------------------------------------------------

void StoreManager::awake() { instance = Ref<StoreManager>(this); }

void StoreManager::onDestroy() {
    // Cleared only while it still points here, so a store that has since taken the slot is not
    // dropped.
    if (instance.is(this)) instance.reset();
}

void StoreManager::onEnable() { applyAllOwnedRule(); }

void StoreManager::start() {
    // Comes before the balance is read, so that a first run already shows the starting coins.
    createFirstValues();
    _TotalCash = static_cast<float>(runtime().settings().getInt(keys::TotalCash));
    showBalance();
    const _StoreElementProperties* first = StoreElements.empty() ? nullptr : &StoreElements.front();
    runtime().log().line("Target" + (first && first->_Element ? first->_Element->name() : std::string()));
    ShowStoreElementForStart();
    // Applied again at the end because createFirstValues may just have written 0 over locks that
    // onEnable had opened.
    applyAllOwnedRule();
}

// The saved balance is the one that counts. Copying it each frame lets coins earned or spent
// elsewhere appear here without a call to the store.
void StoreManager::update() {
    _TotalCash = static_cast<float>(runtime().settings().getInt(keys::TotalCash));
    showBalance();
}

void StoreManager::createFirstValues() {
    auto& s = runtime().settings();
    // The starting 100 coins are given only when no balance is saved and the ten-thousand-coins
    // flag is not 1.
    if (!s.hasKey(keys::TotalCash) && s.getInt(keys::BoughtTenThousandCoins) != 1) s.setInt(keys::TotalCash, kStartingCash);
    // A missing lock value for bus 0 stands for a store never set up; once it exists, the locks
    // are left alone.
    if (!s.hasKey(keys::playerLock(0))) {
        // The size becomes an int before the subtraction, so an empty list gives -2 and skips the
        // loop instead of wrapping to a huge number.
        for (int i = 0; i <= static_cast<int>(StoreElements.size()) - 2; ++i) s.setInt(keys::playerLock(i), 0);
        // Must follow the loop, which may have just written 0 for bus 0: the first bus is owned
        // from the start.
        s.setInt(keys::playerLock(0), 1);
    }
    if (!s.hasKey(keys::SelectedPlayer)) s.setInt(keys::SelectedPlayer, 0);
}

// ---- ownership ------------------------------------------------------------------

bool StoreManager::allOwned() const {
    const auto& s = runtime().settings();
    return s.getInt(keys::BoughtUnlockEverything) == 1 || s.getInt(keys::PlayerLocksssss) == 1;
}

bool StoreManager::owned(int index) const { return runtime().settings().getInt(keys::playerLock(index)) == 1; }

// Turns the all-owned flags into single lock values, so that owned needs to look at one value per
// bus only.
void StoreManager::applyAllOwnedRule() {
    if (!allOwned()) return;
    BuyAll();
    showPrice(false);
}

void StoreManager::BuyAll() {
    // Starts at 1 because createFirstValues already gives bus 0 to the player.
    for (int i = 1; i <= kLastBus; ++i) runtime().settings().setInt(keys::playerLock(i), 1);
}

// Sets the controls from the lock of the bus at Index, so it has to run after each change of Index
// or lock. Next and Buy are opposites here: one goes up as the other goes down.
void StoreManager::CheckBuyStatus() {
    auto& log = runtime().log();
    log.line("Check buy status");
    // Closes the offer of more coins that a failed purchase may have left open.
    setActive(buytenkPanel, false);
    const bool isOwned = owned(Index);
    setActive(NextButton, isOwned);
    setActive(BuyButton, !isOwned);
    setActive(LockImage, !isOwned);
    // Buy acts on this stored answer and does not look at the lock again.
    isBuy = !isOwned;
    if (isOwned) {
        log.line("x");
        showPrice(false);
        return;
    }
    showPrice(true);
    log.line("pricevalue showw");
    log.line("y");
}

// Has to run after CheckBuyStatus, which puts up the price and Buy button for any locked bus; this
// takes both down for an event bus. A price of 0 is an ordinary price.
void StoreManager::CheckEventVehicle() {
    const _StoreElementProperties* bus = shown();
    if (!bus || bus->_Price >= 0) return;
    runtime().log().line("NO PRICE");
    showPrice(false);
    setActive(BuyButton, false);
}

// ---- showing and browsing -------------------------------------------------------------

int StoreManager::savedIndex() const {
    const int ind = runtime().settings().getInt(keys::Ind);
    if (ind >= 0 && ind < static_cast<int>(StoreElements.size())) return ind;
    runtime().log().line("Saved store position " + std::to_string(ind) + " is not a bus of the store; showing bus 0.");
    return 0;
}

const _StoreElementProperties* StoreManager::shown() const {
    // Null means no bus is on show, as with an empty list, and callers must test for it. The
    // pointer leads into StoreElements, so it must not be kept across a change to that list.
    if (Index < 0 || Index >= static_cast<int>(StoreElements.size())) return nullptr;
    return &StoreElements[static_cast<std::size_t>(Index)];
}

void StoreManager::showPrice(bool show) {
    const _StoreElementProperties* bus = shown();
    setText(_PriceText, show && bus ? formatCoins(bus->_Price) : std::string());
}

void StoreManager::showBalance() { setText(TotalCash, formatCoins(_TotalCash)); }

void StoreManager::showOnlyTheBusOnShow() {
    // Everything is hidden before the shown bus is turned on, so an object shared by two entries
    // still ends up visible.
    for (const auto& bus : StoreElements) {
        setActive(bus._Element, false);
        setActive(bus._Properties, false);
    }
    if (const _StoreElementProperties* bus = shown()) {
        setActive(bus->_Element, true);
        setActive(bus->_Properties, true);
    }
}

void StoreManager::ShowStoreElementForStart() {
    showPrice(false);
    Index = savedIndex();
    CheckBuyStatus();
    CheckEventVehicle();
    // Only the saved bus shows, with its stats, so that a later call (a bus
    // prize) never leaves two models on the stand.
    showOnlyTheBusOnShow();
}

void StoreManager::ShowStoreElement() {
    // The saved position replaces Index, so setting Index alone does not change the bus shown.
    Index = savedIndex();
    showPrice(false);
    showOnlyTheBusOnShow();
    CheckBuyStatus();
    menu::playNextSound();
}

void StoreManager::browseTo(int index) {
    OldIndex = Index;
    Index = index;
    // Saved before ShowStoreElement, which reads it back; otherwise the old bus would come up
    // again. The store camera reads the same value for its framing.
    runtime().settings().setInt(keys::Ind, Index);
    ShowStoreElement();
    CheckEventVehicle();
}

void StoreManager::Next() {
    const int count = static_cast<int>(StoreElements.size());
    // Wraps at the end: with 13 buses, index 12 leads to 0.
    browseTo(Index + 1 >= count ? 0 : Index + 1);
    runtime().log().line("ind" + std::to_string(Index));
    // With everything owned, the price follows the Buy button, which CheckBuyStatus has just
    // hidden for an owned bus.
    if (allOwned()) showPrice(shownSelf(BuyButton));
}

void StoreManager::Previous() {
    const int count = static_cast<int>(StoreElements.size());
    // Wraps at the start: with 13 buses, index 0 leads to 12.
    browseTo(Index <= 0 ? count - 1 : Index - 1);
    if (allOwned()) showPrice(shownSelf(BuyButton));
}

// Acts at once, despite its name: gives the camera the model on show as its target. Neither Next
// nor Previous calls it.
void StoreManager::delay() {
    auto* follower = runtime().findComponent<SmoothCamera2D>();
    const _StoreElementProperties* bus = shown();
    if (follower && bus) follower->target = bus->_Element;
}

// ---- buying and choosing -----------------------------------------------------------------

void StoreManager::Buy() {
    // Three outcomes: a locked event bus is refused, a locked bus with a price is paid for, and an
    // owned bus is chosen. The refusal returns early and so skips the ad and sound at the end.
    auto& s = runtime().settings();
    const _StoreElementProperties* bus = shown();
    // Coins never buy an event bus, whatever calls this.
    if (isBuy && bus && bus->_Price < 0) {
        CheckEventVehicle();
        return;
    }
    if (isBuy && bus) {
        std::string message = kNotEnoughCash;
        // A balance equal to the price is enough: 100 coins buy a bus at 100.
        if (_TotalCash >= bus->_Price) {
            // The wallet keeps whole coins; a half goes to the even neighbour.
            _TotalCash = static_cast<float>(wallet::add(s, -std::llrint(bus->_Price)));
            showBalance();
            // Stored before ShowStoreElement, whose check then finds the bus owned, swaps Buy for
            // Next and clears isBuy, so the next call chooses the bus instead of paying again.
            s.setInt(keys::playerLock(Index), 1);
            CustomAnalytics::logDesignEvent(runtime(), kDesignEvent);
            runtime().sdk().attribution.trackEvent(buyBusToken, kDesignEvent);
            ShowStoreElement();
            message = kPurchased;
        }
        // Ends the wait of an earlier message before a new one starts.
        stopAllRoutines();
        ShowDialogue(message);
    } else if (!isBuy) {
        // Saved before either route is taken, so the menu or the level finds the new choice.
        s.setInt(keys::SelectedPlayer, Index);
        // From the menu's store the chosen bus waits for the next level; on
        // the way into a level it drives that level.
        if (openedFromMenu()) {
            BackToMenu();
        } else {
            setActive(Busselection, false);
            if (MenuManager* menu = MenuManager::instance.get()) menu->LoadGamePlay();
        }
        runtime().log().line("Bus Selected " + std::to_string(s.getInt(keys::SelectedPlayer)));
    }
    if (TarvikAdsManager* ads = TarvikAdsManager::instance.get()) ads->ShowGamePlayInterstitialAd();
    menu::playNextSound();
}

void StoreManager::ShowDialogue(std::string msg) { startRoutine(dialogue(std::move(msg))); }

Routine StoreManager::dialogue(std::string msg) {
    // The message only picks the panel; its text is not displayed. "Purchased!" contains the mark,
    // while "Not Enough Cash!" and "Watch to Get Cash" do not and open the coin offer.
    if (msg.find(kPurchaseMark) != std::string::npos) {
        showPrice(false);
        // The message is shown, not only written: it stays until the player
        // closes it or the store hides it.
        setActive(_DialoguePanel, true);
        if (Object* panel = _DialoguePanel.get())
            if (Text* t = textChild(*panel)) t->text = kDialogueText;
        setActive(buytenkPanel, false);
    } else {
        setActive(buytenkPanel, true);
    }
    co_await WaitSeconds{kDialogueSeconds};
}

// Only opens the offer; the coins are added by RewardForWatchVideo.
void StoreManager::AddCashWatchVideo() {
    stopAllRoutines();
    ShowDialogue(kWatchToGetCash);
}

void StoreManager::RewardForWatchVideo() {
    _TotalCash = static_cast<float>(wallet::add(runtime().settings(), kWatchVideoCash));
    showBalance();
}

void StoreManager::BackToMenu() {
    MenuManager* menu = MenuManager::instance.get();
    if (menu) menu->ShowMenu();
    setActive(StoreObjects, false);
    // The menu's camera comes back on.
    if (menu) menu->HidesStore();
}

// Plays the sound and goes nowhere; LeaveStore does the leaving.
void StoreManager::back() { menu::playBackSound(); }

bool StoreManager::openedFromMenu() const {
    const MenuManager* menu = MenuManager::instance.get();
    // The namespace is spelled out because the member shown() would otherwise hide the free
    // function. Without a menu the answer is false, so the store acts as the bus selection.
    return menu && busrun::shown(menu->StorePanel);
}

void StoreManager::LeaveStore() {
    // Asked before anything is hidden, since the answer depends on the menu's store panel still
    // being up.
    if (openedFromMenu()) return BackToMenu();
    // The bus selection: back along the route that led here (the level
    // grid, or the menu with a bet stake given back).
    MenuManager* menu = MenuManager::instance.get();
    if (menu) menu->Back();
    setActive(Busselection, false);
    setActive(StoreObjects, false);
    if (menu) menu->HidesStore();
}

// ---- labels and tools ------------------------------------------------------------------

std::string StoreManager::formatCoins(float value) {
    char text[32];
    // 1250 gives "1250", 99.5 gives "99.5" and 12345678 gives "1.234568E+07".
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
    return text;
}

Json StoreManager::storeElements() const {
    // Built anew on each call, so changing the result leaves StoreElements as it is.
    Json list = Json::array();
    for (const auto& bus : StoreElements)
        list.push_back({{"_Name", bus._Name},
                        {"_Price", bus._Price},
                        {"_Element", reflect::toJson(bus._Element)},
                        {"_Properties", reflect::toJson(bus._Properties)}});
    return list;
}

void StoreManager::describe(Describe<StoreManager>& d) {
    d.field("instance", &instance)
     .field("Index", &StoreManager::Index)
     .field("OldIndex", &StoreManager::OldIndex)
     .field("isBuy", &StoreManager::isBuy)
     .field("_TotalCash", &StoreManager::_TotalCash)
     .property("StoreElements", &StoreManager::storeElements)
     .field("TotalCash", &StoreManager::TotalCash)
     .field("_PriceText", &StoreManager::_PriceText)
     .field("NextButton", &StoreManager::NextButton)
     .field("BuyButton", &StoreManager::BuyButton)
     .field("LockImage", &StoreManager::LockImage)
     .field("_DialoguePanel", &StoreManager::_DialoguePanel)
     .field("buytenkPanel", &StoreManager::buytenkPanel)
     .field("StoreObjects", &StoreManager::StoreObjects)
     .field("Busselection", &StoreManager::Busselection)
     .field("buyBusToken", &StoreManager::buyBusToken)
     .operation("Next", &StoreManager::Next)
     .operation("Previous", &StoreManager::Previous)
     .operation("Buy", &StoreManager::Buy)
     .operation("AddCashWatchVideo", &StoreManager::AddCashWatchVideo)
     .operation("RewardForWatchVideo", &StoreManager::RewardForWatchVideo)
     .operation("BackToMenu", &StoreManager::BackToMenu)
     .operation("back", &StoreManager::back)
     .operation("LeaveStore", &StoreManager::LeaveStore)
     .operation("ShowStoreElementForStart", &StoreManager::ShowStoreElementForStart)
     .operation("ShowStoreElement", &StoreManager::ShowStoreElement)
     .operation("delay", &StoreManager::delay)
     .operation("BuyAll", &StoreManager::BuyAll)
     .operation("CheckBuyStatus", &StoreManager::CheckBuyStatus)
     .operation("CheckEventVehicle", &StoreManager::CheckEventVehicle)
     .operation("ShowDialogue", &StoreManager::ShowDialogue);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(StoreManager)
