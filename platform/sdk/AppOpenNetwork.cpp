/*
 * Imitates a network of app-open ads that runs on its own clock, with settings for latency, expiry
 * and forced failures. Loading, showing, closing and initializing queue their notifications, and
 * update() advances the clock and runs what is due, so those handlers run inside update() and not
 * inside the call that caused them. Foreground changes are the exception and are raised at once.
 * The network owns the core with the clock, queue and screen state, while an ad has only a weak
 * link to it and does nothing once it is gone.
 */
#include "platform/sdk/AppOpenNetwork.h"

#include "platform/sdk/SettingReaders.h"

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Device.h"
#include "platform/JsonRead.h"
#include "platform/Random.h"

namespace busrun {

// ---- settings ----

namespace {

using nlohmann::json;
using sdk::readFlag;
using sdk::readFraction;
using sdk::readSeconds;
using sdk::rejected;

// Writes only an acceptable value; returns an error otherwise.
using Setter = std::string (*)(AppOpenNetworkSettings&, const json&);

struct Field {
    const char* key;
    // A plain function pointer, which lets the table be constexpr; its lambdas capture nothing.
    Setter set;
};

std::string readSeed(const json& value, unsigned& out) {
    // A built document holds 42 as a signed number, a parsed one as unsigned.
    if (!value.is_number_integer() || value.get<long long>() < 0 ||
        value.get<unsigned long long>() > std::numeric_limits<unsigned>::max())
        return rejected(value, "a whole number, 0 or more");
    out = static_cast<unsigned>(value.get<unsigned long long>());
    return {};
}

constexpr Field kFields[] = {
    {"fillRate", [](AppOpenNetworkSettings& s, const json& v) { return readFraction(v, s.fillRate); }},
    {"loadLatencySeconds", [](AppOpenNetworkSettings& s, const json& v) { return readSeconds(v, s.loadLatencySeconds); }},
    {"failLoad", [](AppOpenNetworkSettings& s, const json& v) { return readFlag(v, s.failLoad); }},
    {"failPresent", [](AppOpenNetworkSettings& s, const json& v) { return readFlag(v, s.failPresent); }},
    {"expirySeconds", [](AppOpenNetworkSettings& s, const json& v) { return readSeconds(v, s.expirySeconds); }},
    {"seed", [](AppOpenNetworkSettings& s, const json& v) { return readSeed(v, s.seed); }},
};

const Field* fieldNamed(std::string_view key) {
    for (const Field& field : kFields)
        if (key == field.key) return &field;
    return nullptr;
}

std::string unknownKey(const std::string& key) { return "unknown app-open network setting \"" + key + "\""; }

void appendError(std::string& errors, const std::string& error) {
    if (!errors.empty()) errors += "; ";
    errors += error;
}

}  // namespace

AppOpenSettingsRead AppOpenNetworkSettings::fromJson(const nlohmann::json& document) {
    AppOpenSettingsRead read;
    if (!document.is_object()) {
        read.error = "the app-open network settings must be a JSON object";
        return read;
    }
    // Each acceptable entry is applied even when another fails, and the errors are joined. A
    // fillRate of 0.5 beside an unknown key gives settings with 0.5 and one error.
    for (const auto& [key, value] : document.items()) {
        const Field* field = fieldNamed(key);
        if (field == nullptr) {
            appendError(read.error, unknownKey(key));
            continue;
        }
        if (auto error = field->set(read.settings, value); !error.empty()) appendError(read.error, key + ": " + error);
    }
    return read;
}

std::string AppOpenNetworkSettings::apply(std::string_view keyValue) {
    const auto equals = keyValue.find('=');
    if (equals == std::string_view::npos) return "expected key=value, got \"" + std::string(keyValue) + "\"";
    const std::string key(keyValue.substr(0, equals));
    const Field* field = fieldNamed(key);
    // Unlike a document, an override is typed by hand: a wrong key is a typo.
    if (field == nullptr) return unknownKey(key);
    JsonReadFailure failure;
    const std::optional<json> value = readJson(keyValue.substr(equals + 1), key, failure);
    if (!value) return failure.message;
    // The setter works on a copy, so these settings change only once the value has been accepted.
    AppOpenNetworkSettings changed = *this;
    if (auto error = field->set(changed, *value); !error.empty()) return key + ": " + error;
    *this = changed;
    return {};
}

bool AppOpenAdRequest::nonPersonalised() const {
    const auto it = extras.find(kNonPersonalisedKey);
    // A missing key, or any value other than the exact yes text, counts as personalised.
    return it != extras.end() && it->second == kNonPersonalisedYes;
}

const char* appStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

// ---- the network's shared state ----

namespace {

// Revenue of one impression, in micros of the currency.
constexpr long long kMinPaidMicros = 500;
// Added to the minimum, this keeps a value within 500 to 20000 micros, which is 0.0005 to 0.02 of
// the currency.
constexpr int kPaidMicrosSpread = 19500;
constexpr const char* kPaidCurrency = "USD";

}  // namespace

// Held by the network and watched by its ads, so that an ad that outlives
// the network finds it gone instead of reading freed memory.
struct AppOpenNetworkCore {
    // An action waiting for the clock to reach due. The sequence is unique and rising, so actions
    // due at the same moment run in the order they were scheduled.
    struct Scheduled {
        double due;
        unsigned long long sequence;
        std::function<void()> action;
    };

    explicit AppOpenNetworkCore(AppOpenNetworkSettings s) : settings(s), random(s.seed) {}

    void schedule(double delaySeconds, std::function<void()> action) {
        scheduled.push_back({clock + delaySeconds, ++lastSequence, std::move(action)});
    }
    void post(std::function<void()> action) { schedule(0.0, std::move(action)); }
    void runDue();
    std::function<void()> takeNextDue(unsigned long long lastRunnable);

    std::optional<AppOpenError> drawLoadOutcome(const std::string& adUnitId);
    void finishLoad(const AppOpenLoadRecord& record, const std::optional<AppOpenError>& error, bool forReturn,
                    const AppOpenNetwork::LoadCompletion& done);
    void present(const std::shared_ptr<AppOpenAd>& ad);
    void dismissOnScreen();
    AdValue drawPaidValue();

    AppOpenNetworkSettings settings;
    Random random;
    double clock = 0.0;
    unsigned long long lastSequence = 0;
    std::vector<Scheduled> scheduled;
    // Weak, because a shared pointer to itself would keep the core from ever being freed. New ads
    // get their link from it.
    std::weak_ptr<AppOpenNetworkCore> self;
    // Set when the network goes, so that no notification of it runs later.
    bool closed = false;

    bool initialized = false;
    bool initializing = false;
    // The application has been in the background and come back in this run.
    bool returned = false;
    std::vector<AppOpenLoadRecord> requests;
    // Shared, so the ad stays alive while on screen even if the caller has dropped it.
    std::shared_ptr<AppOpenAd> onScreen;
    FullScreenSlot ownScreen;
    FullScreenSlot* screen = &ownScreen;
};

void AppOpenNetworkCore::runDue() {
    // What a handler schedules now waits for the next update.
    const unsigned long long lastRunnable = lastSequence;
    while (!closed) {
        // Searched afresh for each action, since the one before may have scheduled more or closed
        // the core. With sequences 1 to 3 queued, a 4 posted by a handler is above the limit of 3
        // and waits, so handlers that keep posting cannot hold up the update.
        std::function<void()> action = takeNextDue(lastRunnable);
        if (!action) return;
        action();
    }
}

std::function<void()> AppOpenNetworkCore::takeNextDue(unsigned long long lastRunnable) {
    auto next = scheduled.end();
    for (auto it = scheduled.begin(); it != scheduled.end(); ++it) {
        if (it->sequence > lastRunnable || it->due > clock) continue;
        // The earliest due time wins, then the lowest sequence: at clock 2, an action due at 0.5
        // runs before one due at 1.0 that was scheduled earlier.
        if (next == scheduled.end() || std::tie(it->due, it->sequence) < std::tie(next->due, next->sequence)) next = it;
    }
    if (next == scheduled.end()) return {};
    // Moved out and erased before it runs, because the action may add to the vector and move its
    // elements.
    std::function<void()> action = std::move(next->action);
    scheduled.erase(next);
    return action;
}

std::optional<AppOpenError> AppOpenNetworkCore::drawLoadOutcome(const std::string& adUnitId) {
    if (adUnitId.empty()) return AppOpenError{AppOpenErrorCode::InvalidRequest, "the ad unit identifier is empty"};
    if (settings.failLoad) return AppOpenError{AppOpenErrorCode::NetworkError, "the load failed on the network"};
    // The draw comes last, so invalid requests and forced failures use up no random number. At a
    // fill rate of 0.5 a draw of 0.5 finds no ad and a draw of 0.4 finds one.
    if (random.value() >= settings.fillRate) return AppOpenError{AppOpenErrorCode::NoFill, "no ad to show"};
    return std::nullopt;
}

// Runs when the latency is over, so expiry counts from the ad's arrival: delivered at clock 11
// with 60 seconds of expiry, it expires at 71. Without a completion no ad is made.
void AppOpenNetworkCore::finishLoad(const AppOpenLoadRecord& record, const std::optional<AppOpenError>& error,
                                    bool forReturn, const AppOpenNetwork::LoadCompletion& done) {
    if (!done) return;
    if (error) {
        done({nullptr, error});
        return;
    }
    // The ad's constructor is private to keep ads coming from the network only.
    std::shared_ptr<AppOpenAd> ad(
        new AppOpenAd(self, record.adUnitId, record.request, clock + settings.expirySeconds, forReturn));
    done({std::move(ad), std::nullopt});
}

void AppOpenNetworkCore::present(const std::shared_ptr<AppOpenAd>& ad) {
    if (settings.failPresent) {
        ad->failedToPresent.raise({AppOpenErrorCode::PresentFailed, "the ad could not be presented"});
        return;
    }
    // This network's own ad holds the screen slot as well, so it is tested first to give the more
    // exact message.
    if (onScreen) {
        ad->failedToPresent.raise({AppOpenErrorCode::AnotherAdShowing, "another app-open ad is on screen"});
        return;
    }
    if (screen->taken()) {
        ad->failedToPresent.raise({AppOpenErrorCode::AnotherAdShowing, "another full-screen ad is on screen"});
        return;
    }
    // The screen is claimed before any handler runs, so a handler that closes the ad finds it
    // there. The remaining notifications are still raised, and the dismissal follows in a later
    // update.
    onScreen = ad;
    screen->take(this);
    // Drawn before the handlers run, because one of them may call load(), which draws from the
    // same random sequence.
    const AdValue value = drawPaidValue();
    ad->presented.raise();
    ad->impression.raise();
    ad->paid.raise(value);
}

void AppOpenNetworkCore::dismissOnScreen() {
    // The screen is free at once and only the notification waits. The queued action holds the ad,
    // so it lives until dismissed has been raised.
    std::shared_ptr<AppOpenAd> ad = std::exchange(onScreen, nullptr);
    screen->release(this);
    post([ad] { ad->dismissed.raise(); });
}

AdValue AppOpenNetworkCore::drawPaidValue() {
    return {kMinPaidMicros + random.range(0, kPaidMicrosSpread), kPaidCurrency, AdValuePrecision::Estimated};
}

// ---- the ad ----

AppOpenAd::AppOpenAd(std::weak_ptr<AppOpenNetworkCore> core, std::string adUnitId, AppOpenAdRequest request,
                     double expiresAt, bool forReturn)
    : core_(std::move(core)),
      adUnitId_(std::move(adUnitId)),
      request_(std::move(request)),
      expiresAt_(expiresAt),
      forReturn_(forReturn) {}

bool AppOpenAd::isLoaded() const {
    const auto core = core_.lock();
    return core && !showProblem(core->clock);
}

std::optional<AppOpenError> AppOpenAd::showProblem(double now) const {
    if (shown_) return AppOpenError{AppOpenErrorCode::AdAlreadyUsed, "the ad has already been shown"};
    // Reaching the expiry time exactly already counts as expired. An ad both shown and expired is
    // reported as used, since that is tested first.
    if (now >= expiresAt_) return AppOpenError{AppOpenErrorCode::AdExpired, "the ad has expired"};
    return std::nullopt;
}

void AppOpenAd::show() {
    const auto core = core_.lock();
    // Without the network nothing could deliver a notification.
    if (!core) return;
    AppOpenNetworkCore* network = core.get();
    // Queued actions hold this pointer, so the ad survives until it is notified even if the caller
    // lets go of it.
    auto self = shared_from_this();
    // Must be read before shown_ is set, or every first show would be refused as already used.
    const std::optional<AppOpenError> problem = showProblem(core->clock);
    // One attempt uses the ad up, even if it is refused as expired or fails to be presented later.
    shown_ = true;
    if (problem) {
        network->post([self, error = *problem] { self->failedToPresent.raise(error); });
        return;
    }
    // A raw network pointer is enough, since the action sits in that network's own queue; a shared
    // one there would make the core own itself.
    network->post([network, self] { network->present(self); });
}

// ---- the network ----

AppOpenNetwork::AppOpenNetwork(AppOpenNetworkSettings settings)
    : core_(std::make_shared<AppOpenNetworkCore>(settings)) {
    core_->self = core_;
}

AppOpenNetwork::~AppOpenNetwork() {
    disconnect();
    // A shared slot can outlive the network and would otherwise stay taken by an ad that nobody
    // can close.
    if (core_->onScreen) core_->screen->release(core_.get());
    // An update still running (the network destroyed by one of its own
    // handlers) must not run notifications of the network that went.
    core_->closed = true;
}

const AppOpenNetworkSettings& AppOpenNetwork::settings() const { return core_->settings; }
AppOpenNetworkSettings& AppOpenNetwork::settings() { return core_->settings; }

void AppOpenNetwork::initialize() {
    // A second call while the first is still queued, or after it completed, does nothing, so
    // completion is raised once.
    if (core_->initialized || core_->initializing) return;
    core_->initializing = true;
    core_->post([this] {
        core_->initializing = false;
        // Set before the event is raised, so its handlers already see initialized() as true.
        core_->initialized = true;
        initializationComplete.raise();
    });
}

bool AppOpenNetwork::initialized() const { return core_->initialized; }

void AppOpenNetwork::load(const std::string& adUnitId, const AppOpenAdRequest& request, LoadCompletion done) {
    AppOpenLoadRecord record{adUnitId, request};
    // Recorded before the outcome is known, so failed and invalid loads are listed too.
    core_->requests.push_back(record);
    // The outcome is settled at the request, so changing fillRate or failLoad during the latency
    // does not affect a load under way. expirySeconds, in contrast, is read on arrival.
    const std::optional<AppOpenError> error = core_->drawLoadOutcome(adUnitId);
    const bool invalid = error && error->code == AppOpenErrorCode::InvalidRequest;
    // An invalid request skips the latency, but its error still arrives through update().
    const double delay = invalid ? 0.0 : core_->settings.loadLatencySeconds;
    AppOpenNetworkCore* network = core_.get();
    core_->schedule(delay, [network, record = std::move(record), error, forReturn = core_->returned,
                            done = std::move(done)] { network->finishLoad(record, error, forReturn, done); });
}

const std::vector<AppOpenLoadRecord>& AppOpenNetwork::loadRequests() const { return core_->requests; }

void AppOpenNetwork::update(double realSeconds) {
    // Keeps the state alive if a handler destroys the network meanwhile.
    const std::shared_ptr<AppOpenNetworkCore> core = core_;
    if (realSeconds > 0.0) core->clock += realSeconds;  // also skips NaN
    // Runs even when no time has passed, so actions posted without delay are delivered while the
    // clock stands still.
    core->runDue();
}

double AppOpenNetwork::clock() const { return core_->clock; }

// The slot is not owned and must outlive its use here. Call this while no ad is on screen, so that
// take and release reach the same slot.
void AppOpenNetwork::shareScreen(FullScreenSlot& screen) { core_->screen = &screen; }

bool AppOpenNetwork::adOnScreen() const { return core_->onScreen != nullptr; }

const AppOpenAd* AppOpenNetwork::onScreenAd() const { return core_->onScreen.get(); }

void AppOpenNetwork::closeAd() {
    if (!core_->onScreen) return;
    core_->dismissOnScreen();
}

void AppOpenNetwork::setForeground(bool foreground) {
    const AppState state = foreground ? AppState::Foreground : AppState::Background;
    if (state == appState_) return;
    appState_ = state;
    // Stays true from the first return on. It is set before the event, so a load started by a
    // handler already counts as made after a return.
    if (foreground) core_->returned = true;
    appStateChanged.raise(state);
}

void AppOpenNetwork::connect(Device& device) {
    // One device at a time: connecting another lets go of the one before.
    disconnect();
    device_ = &device;
    pauseSubscription_ = device.applicationPause.subscribe([this](bool paused) { setForeground(!paused); });
}

void AppOpenNetwork::disconnect() {
    if (device_ == nullptr) return;
    // The subscribed handler uses this network, so the destructor also comes through here to end
    // it.
    pauseSubscription_.reset();
    device_ = nullptr;
}

}  // namespace busrun
