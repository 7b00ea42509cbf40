#pragma once
// The outside services of one run, as our local stand-ins: the two ad
// networks, analytics, game analytics, attribution, remote configuration,
// push messaging and the store's review interface, with the web requests beneath them. With a services
// address, the analytics and attribution events also go to the server
// through the outbox in the data folder. The runtime owns them and
// ticks them at the start of every frame in real time, so their
// notifications arrive on the main thread between frames' work.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdk/AdNetworkSettings.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AppOpenNetwork.h"
#include "platform/sdk/AttributionService.h"
#include "platform/sdk/EventOutbox.h"
#include "platform/sdk/GameAnalyticsService.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/MediationNetwork.h"
#include "platform/sdk/OutboxSender.h"
#include "platform/sdk/PushMessaging.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/ReviewService.h"
#include "platform/sdk/ServicesSource.h"
#include "platform/net/WebRequests.h"

namespace busrun {

class Clock;
class Log;

struct SdkSettings {
    AdNetworkSettings mediation;
    AppOpenNetworkSettings appOpen;
    ReviewSettings review;
    // Where the analytics and attribution journals and the outbox go;
    // empty: memory only.
    std::filesystem::path dataFolder;
    // Where remote configuration and push messaging get what they serve.
    ServicesSource services;
    // This installation's id, sent with the events (InstallationId.h);
    // empty sends none.
    std::string installationId;
};

// The settings of the ad networks and the store's review interface from a
// JSON document of the form
//   {"mediation": {...}, "appOpen": {...}, "review": {...}}
// (the keys of each are those of AdNetworkSettings, AppOpenNetworkSettings
// and ReviewSettings).
// A missing file gives the defaults and no error.
struct SdkSettingsRead {
    SdkSettings settings;
    std::string error;
};
SdkSettingsRead loadSdkSettings(const std::filesystem::path& file);

class SdkServices {
public:
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kAttributionFile = "attribution.jsonl";
    static constexpr const char* kSettingsFile = "ad_networks.json";
    static constexpr const char* kServicesFile = "services.json";
    static constexpr const char* kOutboxFile = "outbox.sqlite";

    SdkServices(const SdkSettings& settings, Log* log);

    // One frame's work: the web requests move on and hand over what came,
    // then the services' timers and continuations run.
    void update(double realSeconds);
    // The clock of the fetch and throttle times and of the events' times.
    void useClock(const Clock& clock) {
        remoteConfig.useClock(clock);
        clock_ = &clock;
    }

    // The device's screen, shared by the two ad networks: one full-screen
    // ad at a time. Declared first, so that it outlives both.
    FullScreenSlot fullScreen;
    MediationNetwork mediation;
    AppOpenNetwork appOpen;
    AnalyticsService analytics;
    AttributionService attribution;
    // Before the services that send on them, so that it outlives them.
    WebRequests web;
    MainThreadQueue continuations;
    RemoteConfigService remoteConfig;
    PushMessaging push;
    GameAnalyticsService gameAnalytics;
    ReviewService review;
    // With a services address only; the sender after the outbox it empties.
    std::unique_ptr<EventOutbox> outbox;
    std::unique_ptr<OutboxSender> outboxSender;

private:
    // Puts one recorded event into the outbox, in the envelope the server
    // reads (docs/services-protocol.md).
    void toOutbox(const char* service, const nlohmann::json& record);

    const Clock* clock_ = nullptr;
    Clock ownClock_;
};

}  // namespace busrun
