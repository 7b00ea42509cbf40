/*
 * Simulates a mediation network for banners, interstitials and rewarded videos on a clock that
 * update() moves. A load takes a slot from empty through loading to ready, or back to empty, once
 * its latency has passed; a show uses the slot up and, if it succeeds, holds the shared screen
 * until the ad ends or is closed. Outcomes are raised from deferred actions, which update() takes
 * by due time and then by sequence. A generation number in each slot and an id for each show let
 * late actions see that what they were meant for is gone.
 */
#include "platform/sdk/MediationNetwork.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <tuple>

namespace busrun {
namespace {

// After a failed automatic load the network tries again, as a device's
// network would, but not at once so that a fill of 0 does not spin.
constexpr double kAutomaticRetrySeconds = 5.0;

// The demand sources the network pretends to mediate between.
constexpr std::array<const char*, 3> kDemandSources{"SimulatedSourceA", "SimulatedSourceB", "SimulatedSourceC"};
constexpr const char* kRewardedAdUnit = "rewarded_video";
// Revenue of one impression, in US dollars.
constexpr double kMinRevenue = 0.002;
// Scaled by a random draw and added to the minimum: a draw of 0.5 gives 0.002 + 0.018 * 0.5 =
// 0.011 dollars.
constexpr double kRevenueSpread = 0.018;
// Frame times summed in floating point fall a hair short of a round due
// time (120 frames of 1/60 s end below 2 s); this much early counts as due.
constexpr double kDueTolerance = 1e-9;

// Takes unsigned char because std::isalnum is undefined for negative values.
bool validAppKeyCharacter(unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '-'; }

// Only the first problem found is reported; a key of exactly the maximum length passes.
std::optional<AdError> appKeyProblem(const std::string& appKey) {
    if (appKey.empty()) return AdError{AdErrorCode::InvalidAppKey, "the app key is empty"};
    if (appKey.size() > MediationNetwork::kMaxAppKeyLength)
        return AdError{AdErrorCode::InvalidAppKey, "the app key is longer than 64 characters"};
    if (!std::all_of(appKey.begin(), appKey.end(), [](char c) { return validAppKeyCharacter(static_cast<unsigned char>(c)); }))
        return AdError{AdErrorCode::InvalidAppKey, "the app key may hold only letters, digits, '_' and '-'"};
    return std::nullopt;
}

std::string orDefault(const std::string& placement, const char* fallback) {
    return placement.empty() ? std::string(fallback) : placement;
}

}  // namespace

// random_ is seeded from settings_, not from the moved-from parameter, so settings_ must be
// declared before it: members are initialised in order of declaration.
MediationNetwork::MediationNetwork(AdNetworkSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

MediationNetwork::~MediationNetwork() {
    // Otherwise the shared screen would keep naming a destroyed network as its holder and block
    // the other networks' ads.
    if (onScreen_) screen_->release(this);
}

void MediationNetwork::init(const std::string& appKey, AdFormats formats) {
    // A second initialisation changes nothing, as on a device.
    if (initialised_) return;
    // A rejected key leaves initialised_ false, so init() can be called again with another key.
    if (auto problem = appKeyProblem(appKey)) {
        post([this, error = *problem] { initFailed.raise(error); });
        return;
    }
    initialised_ = true;
    formats_ = formats;
    post([this] { initCompleted.raise(); });
    // Needs initialised_ and formats_ set above, or unavailable() would refuse the load.
    loadRewardedAutomatically();
}

// ---- time ----

void MediationNetwork::update(double realSeconds) {
    // While paused the clock stands still and no scheduled action runs, so loads and playing
    // videos wait.
    if (paused_) return;
    if (realSeconds > 0.0) clock_ += realSeconds;  // also skips NaN
    // What a handler schedules now waits for the next update.
    const unsigned long long lastSequence = lastSequence_;
    while (auto action = takeNextDue(lastSequence)) action();
}

// The sequence number breaks ties between equal due times and tells update() which actions were
// there when it began.
void MediationNetwork::schedule(double delaySeconds, std::function<void()> action) {
    scheduled_.push_back({clock_ + delaySeconds, ++lastSequence_, std::move(action)});
}

// Picks the earliest due action that existed when the update began. At clock 2.0, actions due at
// 2.0 (sequence 4), 1.5 (sequence 5) and 2.0 (sequence 3) run in the order 5, 3, 4. An empty
// function ends the loop in update().
std::function<void()> MediationNetwork::takeNextDue(unsigned long long lastSequence) {
    auto next = scheduled_.end();
    for (auto it = scheduled_.begin(); it != scheduled_.end(); ++it) {
        if (it->sequence > lastSequence || it->due > clock_ + kDueTolerance) continue;
        if (next == scheduled_.end() || std::tie(it->due, it->sequence) < std::tie(next->due, next->sequence)) next = it;
    }
    if (next == scheduled_.end()) return {};
    // Moved out and erased before it runs, because the action may itself schedule more and so
    // invalidate iterators into scheduled_.
    std::function<void()> action = std::move(next->action);
    scheduled_.erase(next);
    return action;
}

// ---- loading ----

std::optional<AdError> MediationNetwork::unavailable(bool formatEnabled) const {
    if (!initialised_) return AdError{AdErrorCode::NotInitialised, "the mediation network is not initialised"};
    if (!formatEnabled) return AdError{AdErrorCode::FormatNotInitialised, "the ad format was not initialised"};
    return std::nullopt;
}

// A draw below fillRate fills: at 0.25, a draw of 0.2 gets an ad and 0.3 does not.
std::optional<AdError> MediationNetwork::drawLoadOutcome(const AdFormatSettings& format) {
    if (format.failLoad) return AdError{AdErrorCode::LoadFailed, "the ad failed to load"};
    // Drawn even when the outcome is forced, so that switching noFill on
    // does not shift the draws of the other loads.
    const bool filled = random_.value() < format.fillRate;
    if (format.noFill || !filled) return AdError{AdErrorCode::NoFill, "no ad to show"};
    return std::nullopt;
}

// The latency is read now but the outcome is decided when it has passed, so fill and failure
// settings changed in between still count. slot and format are captured by reference and must
// outlive the action; the callers pass members of this network.
void MediationNetwork::startLoad(Slot& slot, const AdFormatSettings& format,
                                 std::function<void(std::optional<AdError>)> done) {
    slot.state = SlotState::Loading;
    const unsigned long long generation = ++slot.generation;
    schedule(format.loadLatency, [this, &slot, &format, generation, done = std::move(done)] {
        // A newer load, a stocking or destroyBanner() has raised the generation, so this load ends
        // without a draw or an event.
        if (slot.generation != generation) return;
        const std::optional<AdError> error = drawLoadOutcome(format);
        // Set before done runs, so a handler that loads again from inside the failure event finds
        // the slot empty and is not turned away.
        slot.state = error ? SlotState::Empty : SlotState::Ready;
        done(error);
    });
}

// ---- banner ----

void MediationNetwork::loadBanner(BannerSize size, BannerPosition position) {
    // Counts calls, including those refused just below.
    ++requests_.banner;
    if (auto error = unavailable(formats_.banner)) {
        post([this, e = *error] { bannerLoadFailed.raise(e); });
        return;
    }
    bannerSize_ = size;
    bannerPosition_ = position;
    // Loading brings back a banner that hideBanner() had hidden.
    bannerVisible_ = true;
    // Unlike the other formats, a banner may be loaded again while loading or ready; the new
    // generation drops the earlier load, so only the latest one reports.
    startLoad(banner_, settings_.banner, [this](std::optional<AdError> error) { finishBannerLoad(std::move(error)); });
}

void MediationNetwork::finishBannerLoad(std::optional<AdError> error) {
    if (error) {
        bannerLoadFailed.raise(*error);
        return;
    }
    bannerLoadSucceeded.raise();
}

void MediationNetwork::displayBanner() { bannerVisible_ = true; }

void MediationNetwork::hideBanner() { bannerVisible_ = false; }

void MediationNetwork::destroyBanner() {
    banner_.state = SlotState::Empty;
    ++banner_.generation;  // drops a load still on its way
    bannerVisible_ = false;
    bannerScreenOpen_ = false;
}

// A click that stays in the application opens the banner's screen, and further clicks are ignored
// until dismissBannerScreen(). A click that leaves opens no screen, so the next one counts at
// once.
void MediationNetwork::clickBanner(bool leavesApplication) {
    if (!bannerShown() || bannerScreenOpen_) return;
    post([this] { bannerClicked.raise(); });
    if (leavesApplication) {
        post([this] { bannerLeftApplication.raise(); });
        return;
    }
    bannerScreenOpen_ = true;
    post([this] { bannerScreenPresented.raise(); });
}

void MediationNetwork::dismissBannerScreen() {
    if (!bannerScreenOpen_) return;
    bannerScreenOpen_ = false;
    post([this] { bannerScreenDismissed.raise(); });
}

// ---- interstitial ----

void MediationNetwork::loadInterstitial() {
    ++requests_.interstitial;
    if (auto error = unavailable(formats_.interstitial)) {
        post([this, e = *error] { interstitialLoadFailed.raise(e); });
        return;
    }
    // Loading while an ad is ready or on its way does nothing and raises nothing, so one load
    // gives one result.
    if (interstitial_.state != SlotState::Empty) return;
    startLoad(interstitial_, settings_.interstitial, [this](std::optional<AdError> error) {
        if (error) interstitialLoadFailed.raise(*error);
        else interstitialReady.raise();
    });
}

void MediationNetwork::showInterstitial(const std::string& placement) {
    auto fail = [this](AdErrorCode code, const char* message) {
        post([this, e = AdError{code, message}] { interstitialShowFailed.raise(e); });
    };
    // Checked before the slot is touched, so a show refused because of another ad keeps the loaded
    // interstitial for later.
    if (screenTaken()) return fail(AdErrorCode::AdAlreadyOnScreen, "another ad is on screen");
    if (!isInterstitialReady()) return fail(AdErrorCode::NotReady, "no interstitial is ready");
    interstitial_.state = SlotState::Empty;  // one show per load, even a failed one
    if (settings_.interstitial.failShow) return fail(AdErrorCode::ShowFailed, "the interstitial failed to show");
    putOnScreen({FullScreenKind::Interstitial, orDefault(placement, kDefaultInterstitialPlacement), ++lastShowId_});
    post([this] { interstitialOpened.raise(); });
    post([this] { interstitialShowSucceeded.raise(); });
}

// ---- rewarded video ----

void MediationNetwork::loadRewardedVideo() {
    // Automatic loads and retries pass through here as well, so they are counted with the game's
    // own requests.
    ++requests_.rewardedVideo;
    if (auto error = unavailable(formats_.rewardedVideo)) {
        post([this, e = *error] { rewardedVideoLoadFailed.raise(e); });
        return;
    }
    if (rewarded_.state != SlotState::Empty) return;
    startLoad(rewarded_, settings_.rewardedVideo, [this](std::optional<AdError> error) { finishRewardedLoad(std::move(error)); });
}

void MediationNetwork::finishRewardedLoad(std::optional<AdError> error) {
    if (!error) {
        rewardedVideoAvailabilityChanged.raise(true);
        return;
    }
    rewardedVideoLoadFailed.raise(*error);
    // The retry checks the loading mode and the format again when it comes due, and
    // loadRewardedVideo() starts nothing if the slot is no longer empty by then.
    if (!manualRewardedLoading_) schedule(kAutomaticRetrySeconds, [this] { loadRewardedAutomatically(); });
}

void MediationNetwork::loadRewardedAutomatically() {
    if (manualRewardedLoading_ || !formats_.rewardedVideo) return;
    loadRewardedVideo();
}

// Runs before the outcome of the show is decided, so listeners hear that the video is gone even
// when the show then fails.
void MediationNetwork::consumeRewarded() {
    rewarded_.state = SlotState::Empty;
    post([this] { rewardedVideoAvailabilityChanged.raise(false); });
}

void MediationNetwork::showRewardedVideo(const std::string& placement) {
    auto fail = [this](AdErrorCode code, const char* message) {
        post([this, e = AdError{code, message}] { rewardedVideoShowFailed.raise(e); });
    };
    if (screenTaken()) return fail(AdErrorCode::AdAlreadyOnScreen, "another ad is on screen");
    if (!isRewardedVideoAvailable()) return fail(AdErrorCode::NotReady, "no rewarded video is available");
    consumeRewarded();
    if (settings_.rewardedVideo.failShow) {
        fail(AdErrorCode::ShowFailed, "the rewarded video failed to show");
        // The failed show has used the video up, so a replacement is fetched as after a normal
        // close.
        loadRewardedAutomatically();
        return;
    }
    startRewardedVideo(orDefault(placement, kDefaultRewardedPlacement));
}

// The end is kept twice: in endsAt for the time left, and as a scheduled finish. Started at clock
// 10 with videoSeconds 30, the video ends at 40 and has 15 seconds left at clock 25. The id ties
// the finish to this very show.
void MediationNetwork::startRewardedVideo(const std::string& placement) {
    const unsigned long long id = ++lastShowId_;
    putOnScreen({FullScreenKind::RewardedVideo, placement, id, clock_ + settings_.videoSeconds});
    post([this] { rewardedVideoOpened.raise(); });
    post([this] { rewardedVideoStarted.raise(); });
    post([this, data = makeImpression(placement)] { impressionDataReady.raise(data); });
    schedule(settings_.videoSeconds, [this, id] { finishRewardedVideo(id); });
}

// The one place that grants the reward, reached when the time is up or through watchToEnd();
// closeAd() ends a video without it.
void MediationNetwork::finishRewardedVideo(unsigned long long id) {
    // The viewer may have closed this video, and perhaps opened another.
    if (!onScreen_ || onScreen_->id != id) return;
    // Copied before clearScreen(), which destroys the ad holding the placement.
    RewardedPlacement reward{onScreen_->placement, settings_.rewardName, settings_.rewardAmount};
    clearScreen();
    post([this] { rewardedVideoEnded.raise(); });
    post([this, reward = std::move(reward)] { rewardedVideoRewarded.raise(reward); });
    post([this] { rewardedVideoClosed.raise(); });
    loadRewardedAutomatically();
}

ImpressionData MediationNetwork::makeImpression(const std::string& placement) {
    const int source = random_.range(0, static_cast<int>(kDemandSources.size()));
    ImpressionData data;
    data.auctionId = "auction-" + std::to_string(++lastAuctionId_);
    data.adUnit = kRewardedAdUnit;
    data.adNetwork = kDemandSources[static_cast<std::size_t>(source)];
    data.instanceName = data.adNetwork + "-instance";
    data.placement = placement;
    data.country = settings_.country;
    // Drawn even when it is not reported, so that switching revenueReported does not shift later
    // draws.
    const double revenue = kMinRevenue + kRevenueSpread * random_.value();
    if (settings_.revenueReported) data.revenue = revenue;
    return data;
}

// ---- stocking ----

void MediationNetwork::stock(Slot& slot, AdFormatSettings& format, bool available, std::function<void()> announce) {
    // The settings change along with the slot, so that loads started after the stocking follow it
    // instead of contradicting it.
    format.noFill = !available;
    format.failLoad = false;
    if (available) format.fillRate = 1.0;
    const bool hadAd = slot.state == SlotState::Ready;
    ++slot.generation;  // a load on its way gives way to the stock
    slot.state = available ? SlotState::Ready : SlotState::Empty;
    // Only a change is announced: restocking a ready slot is silent, and a slot that was still
    // loading counts as having no ad.
    if (available != hadAd) post(std::move(announce));
}

void MediationNetwork::stockRewardedVideo(bool available) {
    stock(rewarded_, settings_.rewardedVideo, available,
          [this, available] { rewardedVideoAvailabilityChanged.raise(available); });
}

void MediationNetwork::stockInterstitial(bool ready) {
    stock(interstitial_, settings_.interstitial, ready, [this, ready] {
        // Taking an interstitial away raises nothing; only one becoming ready does.
        if (ready) interstitialReady.raise();
    });
}

// ---- the viewer ----

void MediationNetwork::putOnScreen(OnScreen ad) {
    // onScreen_ and the shared slot are set together here and cleared together in clearScreen(),
    // so that this network holds the slot exactly while it has an ad up.
    onScreen_ = std::move(ad);
    screen_->take(this);
}

void MediationNetwork::clearScreen() {
    onScreen_.reset();
    screen_->release(this);
}

MediationNetwork::OnScreenKind MediationNetwork::onScreenKind() const {
    if (!onScreen_) return OnScreenKind::None;
    return onScreen_->kind == FullScreenKind::Interstitial ? OnScreenKind::Interstitial : OnScreenKind::RewardedVideo;
}

const std::string& MediationNetwork::onScreenPlacement() const {
    static const std::string none;
    return onScreen_ ? onScreen_->placement : none;
}

double MediationNetwork::rewardedSecondsLeft() const {
    if (!onScreen_ || onScreen_->kind != FullScreenKind::RewardedVideo) return 0.0;
    return std::max(0.0, onScreen_->endsAt - clock_);
}

void MediationNetwork::watchToEnd() {
    if (!onScreen_ || onScreen_->kind != FullScreenKind::RewardedVideo) return;
    // The finish scheduled at the start still comes due later, finds this id no longer on screen
    // and does nothing.
    finishRewardedVideo(onScreen_->id);
}

void MediationNetwork::closeAd() {
    if (!onScreen_) return;
    // Read before clearScreen() empties onScreen_.
    const FullScreenKind kind = onScreen_->kind;
    clearScreen();
    if (kind == FullScreenKind::Interstitial) {
        post([this] { interstitialClosed.raise(); });
        return;
    }
    post([this] { rewardedVideoClosed.raise(); });
    // Closing early fetches the next video too, unless loading is manual; after an interstitial
    // the game has to call loadInterstitial() itself.
    loadRewardedAutomatically();
}

// A click only raises the event; the ad stays on screen and a video keeps running.
void MediationNetwork::clickAd() {
    if (!onScreen_) return;
    if (onScreen_->kind == FullScreenKind::Interstitial) post([this] { interstitialClicked.raise(); });
    else post([this] { rewardedVideoClicked.raise(); });
}

}  // namespace busrun
