/*
 * Runs the seasonal event in the menu: it takes the current event, settles whether the next round
 * is free, needs a video or is paid, fills the event windows and subscribes to their buttons. A
 * round goes from the start popup to the round popup and PlayGame, and ApproveRound spends the try
 * when the menu raises OnPlayScene. Points collected are added to the saved total and the progress
 * bar, whose prize events lead to PrizeRewarded. Tries, points and session flags are kept in the
 * settings, so they outlast this object.
 */
#include "menu/EventManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <tuple>

#include "ads/TarvikAdsManager.h"
#include "menu/DailyRewardManager.h"
#include "menu/LevelSelectionDemo.h"
#include "menu/MenuCalls.h"
#include "menu/MenuManager.h"
#include "menu/StoreManager.h"
#include "modes/GameMode.h"
#include "modes/LiveOpsEventsManager.h"
#include "modes/PlayRequest.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace busrun {
namespace {

constexpr const char* kConnectionError = "Error downloading image: ";
constexpr const char* kDownloadFailed = "Texture download failed. Error: ";

// Accepts a text only if all of it is one number that fits an int: "500" gives 500, while "500
// gold", " 500" and an empty text give nothing. PrizeRewarded relies on this to tell coins from a
// skin.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return value;
}

std::string lowerCase(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII letters.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The calendar date of a moment, to compare whole dates.
std::tuple<int, int, int> dateOf(const DateTime& t) {
    const DateTime::Civil c = t.civil();
    return {c.year, c.month, c.day};
}

}  // namespace

void EventManager::awake() { instance = Ref<EventManager>(this); }

void EventManager::onDestroy() {
    UninitEvents();
    video_.reset();
    // Cleared only if it still points here, so a manager that has since taken its place stays
    // registered.
    if (instance.is(this)) instance.reset();
}

void EventManager::start() {
    // The event has to be taken before PrepareEventManager, because InitUI reads its title,
    // thresholds and rewards.
    if (const LiveOpsEventsManager* events = liveOps())
        if (const LiveOpsEvent* event = events->GetCurrentCampain()) m_currentEvent = *event;
    PrepareEventManager();
}

LiveOpsEventsManager* EventManager::liveOps() const { return LiveOpsEventsManager::instance.get(); }

void EventManager::log(const std::string& line) const { runtime().log().line(line); }

void EventManager::PrepareEventManager() {
    LiveOpsEventsManager* events = liveOps();
    if (!events || !events->GetCurrentCampain() || !events->ShouldEventBegin()) return;
    // The order counts: a new day gives the tries back, the round state is decided from those
    // tries, and InitUI passes that state to the round popup.
    checkNewDay();
    decideRoundState();
    InitUI();
    // Subscribing comes before the points are added below, so a prize event the bar raises at that
    // moment is heard.
    InitEvents();
    auto& s = runtime().settings();
    if (!events->DidEventEnd()) {
        const DailyRewardManager* daily = m_DailyManager.get();
        const bool dailyDue = daily && daily->IsTimeShowDaily();
        // When the daily reward has just opened, the start popup is held back and FIRST_SESION
        // stays at 1; DailyRewardExtraCoins can show the popup after its video.
        if (!dailyDue && s.getInt(FIRST_SESION, 1) == 1) {
            s.setInt(keys::ShowRemainItemsToBuy, 0);
            ShowStartPopup();
            s.setInt(FIRST_SESION, 0);
        }
        if (events->IsEventCollect()) {
            ShowProgressBar();
            UpdateProgressBar(events->Points());
        }
        return;
    }
    // Two saved flags guard this. wrapUp sets FIRST_SESION to 0 and ShowRemainItemsToBuy to 1, and
    // either is enough to stop it from running at the next visit.
    if (events->EventHasStarted() && s.getInt(FIRST_SESION, 1) == 1 && s.getInt(keys::ShowRemainItemsToBuy, 0) == 0) wrapUp();
}

void EventManager::checkNewDay() {
    auto& s = runtime().settings();
    // Without a saved round there is no day to compare with, and the tries keep their default of
    // 1.
    if (!s.hasKey(LAST_PLAY_TO_EVENT_GAME)) return;
    const auto last = runtime().culture().parse(s.getString(LAST_PLAY_TO_EVENT_GAME));
    // A saved time that cannot be read counts as none: the tries stay as
    // they are saved.
    if (!last) {
        log("EventManager: the last event round's time \"" + s.getString(LAST_PLAY_TO_EVENT_GAME) + "\" cannot be read");
        return;
    }
    // Any later calendar date is a new day, across months and years.
    if (dateOf(*last) < dateOf(runtime().clock().localNow())) {
        s.setInt(FIRST_TRY_OF_DAY, 1);
        s.setInt(SECOND_TRY_OF_DAY, 1);
    }
}

// The first try of the day is free, the second needs a video and later ones are paid. A missing
// key reads as 1, so a new player starts with the free round.
void EventManager::decideRoundState() {
    const auto& s = runtime().settings();
    if (s.getInt(FIRST_TRY_OF_DAY, 1) == 1) m_roundState = RoundState::Free;
    else if (s.getInt(SECOND_TRY_OF_DAY, 1) == 1) m_roundState = RoundState::Ads;
    else m_roundState = RoundState::Pay;
}

void EventManager::wrapUp() {
    auto& s = runtime().settings();
    m_roundState = RoundState::Free;
    s.setInt(FIRST_TRY_OF_DAY, 1);
    s.setInt(SECOND_TRY_OF_DAY, 1);
    // Has to run before the points are zeroed: with a top step of 1000 and 1200 points it shows
    // nothing, but after the reset it would see 0 and offer prizes already won.
    ShowRemainingItems();
    s.setInt(FIRST_SESION, 0);
    s.setInt(CURRENT_PROGRESS_POINTS, 0);
    s.setInt(keys::ShowRemainItemsToBuy, 1);
}

// A threshold that is not a whole number becomes 0, which any points total already meets.
int EventManager::threshold(const std::string& text) const { return wholeNumber(text).value_or(0); }

int EventManager::stepThreshold(int step) const {
    switch (step) {
        case 1: return threshold(m_currentEvent.Step_1_needed_currency_event);
        case 2: return threshold(m_currentEvent.Step_2_needed_currency_event);
        default: return threshold(m_currentEvent.Step_3_needed_currency_event);
    }
}

void EventManager::InitUI() {
    if (!m_currentEvent.Event_skin_img.empty()) DownloadTexture(m_currentEvent.Event_skin_img);
    const std::string& title = m_currentEvent.Event_title;
    if (EventUIStart* start = m_Start.get()) start->SetEventTitle(title);
    if (EventUIGameModeSelection* modes = m_ModeSelection.get()) modes->SetEventTitle(title);
    if (EventUIExtraRoundPopup* round = m_RoundPopup.get()) {
        round->SetEventTitle(title);
        round->SetRound(m_roundState);
    }
    const int points = runtime().settings().getInt(CURRENT_PROGRESS_POINTS, 0);
    // In step order, with the icons left empty; the first two hold the gold rewards and the last
    // the skin.
    const std::vector<Prize> prizes = {{m_currentEvent.Event_step1_gold_reward, {}},
                                       {m_currentEvent.Event_step2_gold_reward, {}},
                                       {m_currentEvent.Event_step3_skin_reward, {}}};
    EventUIProgresBar* bar = m_ProgresBar.get();
    if (bar) {
        bar->SetEventTitle(title);
        bar->Initialize(stepThreshold(3), points, stepThreshold(1), stepThreshold(2), stepThreshold(3), prizes);
    }
    if (EventUIUnlockItems* remaining = m_UnlockItems.get()) {
        remaining->SetEventTitle(title);
        // Asked after the bar has been initialized with the saved points, since the bar works out
        // which prizes are unfinished. Without a bar the list is empty.
        remaining->Init(bar ? bar->GetUnfinishedPrizes() : std::vector<Prize>{});
    }
}

void EventManager::InitEvents() {
    // Old subscriptions go first, so preparing again does not leave a handler behind for a window
    // that is no longer set.
    UninitEvents();
    if (MenuManager* menu = MenuManager::instance.get()) playScene_ = menu->OnPlayScene.subscribe([this] { ApproveRound(); });
    if (EventUIStart* start = m_Start.get()) start_ = start->OnClickStart.subscribe([this] { ShowRoundPopup(); });
    if (EventUIExtraRoundPopup* round = m_RoundPopup.get()) {
        free_ = round->OnClickFree.subscribe([this] { PlayGame(); });
        ads_ = round->OnClickAds.subscribe([this] { ShowAds(); });
        pay_ = round->OnClickPay.subscribe([this] { PayExtraRound(); });
    }
    if (EventUIProgresBar* bar = m_ProgresBar.get()) {
        prize_ = bar->OnPrizeRewarded.subscribe([this](int step, Prize prize) { PrizeRewarded(step, prize); });
        continue_ = bar->OnClickContinue.subscribe([this] { CountedProgres(); });
        closeBar_ = bar->OnCloseWindow.subscribe([this] { CountedProgres(); });
    }
}

void EventManager::UninitEvents() {
    // The video subscription is not in this list: preparing again while a video plays leaves its
    // reward pending, and onDestroy drops it separately.
    for (Subscription* s : {&playScene_, &start_, &free_, &ads_, &pay_, &prize_, &continue_, &closeBar_}) s->reset();
}

void EventManager::ShowStartPopup() {
    if (EventUIStart* start = m_Start.get()) start->Show();
}

void EventManager::ShowProgressBar() {
    if (EventUIProgresBar* bar = m_ProgresBar.get()) bar->Show();
}

void EventManager::ShowRoundPopup() {
    if (EventUIExtraRoundPopup* round = m_RoundPopup.get()) round->Show();
}

void EventManager::ShowRemainingItems() {
    if (runtime().settings().getInt(CURRENT_PROGRESS_POINTS, 0) >= stepThreshold(3)) return;
    if (EventUIUnlockItems* remaining = m_UnlockItems.get()) remaining->Show();
}

void EventManager::UpdateProgressBar(int points) {
    auto& s = runtime().settings();
    // Added in 64 bits and then clamped, so 2147483000 plus 1000 stops at the int maximum instead
    // of overflowing, and a negative sum is stored as 0.
    const long long total = static_cast<long long>(s.getInt(CURRENT_PROGRESS_POINTS, 0)) + points;
    s.setInt(CURRENT_PROGRESS_POINTS, static_cast<int>(std::clamp<long long>(total, 0, INT32_MAX)));
    // The bar receives only the increase, because InitUI already gave it the earlier total.
    if (EventUIProgresBar* bar = m_ProgresBar.get()) bar->UpdatePoints(points);
}

void EventManager::GetPoints() {
    // Moves the bar alone; unlike UpdateProgressBar, it leaves the saved total as it was.
    if (EventUIProgresBar* bar = m_ProgresBar.get()) bar->UpdatePoints(runtime().random().range(kTestPointsMin, kTestPointsMax + 1));
}

void EventManager::GetPointsDebug() {
    if (EventUIProgresBar* bar = m_ProgresBar.get()) bar->UpdatePoints(kDebugPoints);
}

void EventManager::PlayGame() {
    if (EventUIExtraRoundPopup* round = m_RoundPopup.get()) round->CloseWindow();
    log("Play Game Start");
    const int level = runtime().random().range(kFirstLevel, kLastLevel + 1);
    log("Random level: " + std::to_string(level));
    // The level is set before the mode is selected, through the level grid if there is one and
    // otherwise directly in PlayRequest. No try is spent here; that waits for OnPlayScene.
    if (LevelSelectionDemo* grid = LevelSelectionDemo::instance.get()) grid->levelSelection(level);
    else PlayRequest::level = level;
    if (GameModeController* modes = m_StartGameMode.get()) modes->SelectMode(static_cast<int>(GameMode::EVENT_MODE));
}

void EventManager::ApproveRound() {
    auto& s = runtime().settings();
    // Goes by the state decided at preparation, not by what the popup shows: after a video the
    // popup is set to Free, yet m_roundState is still Ads and the second try is spent.
    switch (m_roundState) {
        case RoundState::Ads:
            s.setInt(SECOND_TRY_OF_DAY, 0);
            break;
        case RoundState::Free:
            s.setInt(FIRST_TRY_OF_DAY, 0);
            // Saved with the free round only, as that opens the day's sequence; checkNewDay
            // measures from this time.
            s.setString(LAST_PLAY_TO_EVENT_GAME, runtime().culture().format(runtime().clock().localNow()));
            break;
        case RoundState::Pay:
            break;
    }
}

void EventManager::ShowAds() {
    log("Show Ads");
    // Subscribed before the video is requested, so its completion cannot come too early to be
    // heard.
    video_ = TarvikAdsManager::OnRewardedAdCompletedExtraEvent.subscribe([this] { RewardIsComplete(); });
    if (TarvikAdsManager* ads = TarvikAdsManager::instance.get()) ads->showRewardedVideoAd();
}

void EventManager::RewardIsComplete() {
    // Ends the subscription, so each request through ShowAds is answered once.
    video_.reset();
    if (EventUIExtraRoundPopup* round = m_RoundPopup.get()) round->SetRound(RoundState::Free);
}

void EventManager::PayExtraRound() {
    log("Pay");
    if (EventUIExtraRoundPopup* round = m_RoundPopup.get()) round->SetRound(RoundState::Free);
}

void EventManager::PrizeRewarded(int step, const Prize& prize) {
    log("Prize rewarded index of: " + std::to_string(step));
    if (EventUIStepCompleted* popup = m_StepCompleted.get()) {
        popup->Init(prize.Value, prize.Icon);
        popup->Show();
    }
    // The text of the reward chooses the kind: "2000" is added to the wallet, while a text with
    // letters is looked up as a bus skin.
    if (const auto coins = wholeNumber(prize.Value)) {
        const int total = wallet::add(runtime().settings(), *coins);
        menu::refreshCoins();
        log("coins " + std::to_string(total));
    } else {
        GetBusEventSkin();
    }
    // The event ends after the last prize has been handed out, not before.
    if (step == kLastStep)
        if (LiveOpsEventsManager* events = liveOps()) events->EndEvent();
}

void EventManager::GetBusEventSkin() {
    const StoreManager* store = StoreManager::instance.get();
    if (!store) return;
    const std::string skin = lowerCase(m_currentEvent.Event_step3_skin_reward);
    for (std::size_t i = 0; i < store->StoreElements.size(); ++i) {
        const std::string& name = store->StoreElements[i]._Name;
        // The reward text has to contain the store name, not the other way round: "Winter City
        // Bus" matches an element named "City Bus", whatever the case. The first match in store
        // order is unlocked and the search stops.
        if (skin.find(lowerCase(name)) == std::string::npos) continue;
        log("Your prize: " + name);
        log("Your prize index: " + std::to_string(i));
        runtime().settings().setInt(keys::playerLock(static_cast<int>(i)), 1);
        return;
    }
}

void EventManager::CountedProgres() {
    // Both continuing from the bar and closing it lead here, so the result is reset whichever way
    // the player leaves.
    if (LiveOpsEventsManager* events = liveOps()) events->ResetResult();
}

void EventManager::DownloadTexture(const std::string& url) {
    WebRequest request;
    // When pictureAddress is set, it may replace the event's address before the request is sent.
    request.url = pictureAddress ? pictureAddress(url) : url;
    request.kind = WebKind::PictureFile;
    // The answer can arrive after this object is destroyed, so the callback holds a Ref and checks
    // it instead of capturing this.
    Ref<EventManager> self(this);
    runtime().sdk().web.send(std::move(request), [self](const WebResponse& r) {
        EventManager* manager = self.get();
        if (!manager) return;
        if (r.error == WebError::Connection) {
            manager->log(kConnectionError + r.errorText);
            return;
        }
        // Also covers a successful answer without a picture, so showPicture is never handed an
        // empty one.
        if (!r.ok() || !r.picture) {
            manager->log(kDownloadFailed + r.errorText);
            return;
        }
        manager->showPicture(r.picture);
    });
}

// The windows share one picture through the shared pointer; the mode selection takes the title
// only.
void EventManager::showPicture(std::shared_ptr<const Picture> picture) {
    if (EventUIStart* start = m_Start.get()) start->SetEventImage(picture);
    if (EventUIExtraRoundPopup* round = m_RoundPopup.get()) round->SetEventImage(picture);
    if (EventUIProgresBar* bar = m_ProgresBar.get()) bar->SetEventImage(picture);
    if (EventUIUnlockItems* remaining = m_UnlockItems.get()) remaining->SetEventImage(picture);
}

// False without an events manager, before the start and after the end; the extra coins offer asks
// this before showing the start popup.
bool EventManager::EventRunning() const {
    const LiveOpsEventsManager* events = liveOps();
    return events && events->EventHasStarted() && !events->DidEventEnd();
}

void EventManager::describe(Describe<EventManager>& d) {
    d.field("instance", &instance)
        .property("m_roundState", &EventManager::roundStateNumber)
        .field("m_Start", &EventManager::m_Start)
        .field("m_ModeSelection", &EventManager::m_ModeSelection)
        .field("m_RoundPopup", &EventManager::m_RoundPopup)
        .field("m_ProgresBar", &EventManager::m_ProgresBar)
        .field("m_StepCompleted", &EventManager::m_StepCompleted)
        .field("m_StartGameMode", &EventManager::m_StartGameMode)
        .field("m_UnlockItems", &EventManager::m_UnlockItems)
        .field("m_DailyManager", &EventManager::m_DailyManager)
        .operation("PrepareEventManager", &EventManager::PrepareEventManager)
        .operation("InitUI", &EventManager::InitUI)
        .operation("InitEvents", &EventManager::InitEvents)
        .operation("UninitEvents", &EventManager::UninitEvents)
        .operation("ShowStartPopup", &EventManager::ShowStartPopup)
        .operation("ShowProgressBar", &EventManager::ShowProgressBar)
        .operation("ShowRoundPopup", &EventManager::ShowRoundPopup)
        .operation("ShowRemainingItems", &EventManager::ShowRemainingItems)
        .operation("UpdateProgressBar", &EventManager::UpdateProgressBar)
        .operation("GetPoints", &EventManager::GetPoints)
        .operation("GetPointsDebug", &EventManager::GetPointsDebug)
        .operation("PlayGame", &EventManager::PlayGame)
        .operation("ApproveRound", &EventManager::ApproveRound)
        .operation("ShowAds", &EventManager::ShowAds)
        .operation("PayExtraRound", &EventManager::PayExtraRound)
        .operation("CountedProgres", &EventManager::CountedProgres)
        .operation("DownloadTexture", &EventManager::DownloadTexture)
        .operation("EventRunning", &EventManager::EventRunning);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(EventManager)
