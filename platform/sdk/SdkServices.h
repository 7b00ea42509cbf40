#pragma once
// The outside services of one run, as our local stand-ins: the two ad
// networks, analytics and attribution. The runtime owns them and ticks the
// ad networks at the start of every frame in real time, so their
// notifications arrive on the main thread between frames' work.

#include <filesystem>
#include <string>

#include "platform/sdk/AdNetworkSettings.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AppOpenNetwork.h"
#include "platform/sdk/AttributionService.h"
#include "platform/sdk/MediationNetwork.h"

namespace busrun {

class Log;

struct SdkSettings {
    AdNetworkSettings mediation;
    AppOpenNetworkSettings appOpen;
    // Where the analytics and attribution journals go; empty: memory only.
    std::filesystem::path dataFolder;
};

// The settings of the ad networks from a JSON document of the form
//   {"mediation": {...}, "appOpen": {...}}
// (the keys of each are those of AdNetworkSettings and AppOpenNetworkSettings).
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

    SdkServices(const SdkSettings& settings, Log* log);

    void update(double realSeconds);

    // The device's screen, shared by the two ad networks: one full-screen
    // ad at a time. Declared first, so that it outlives both.
    FullScreenSlot fullScreen;
    MediationNetwork mediation;
    AppOpenNetwork appOpen;
    AnalyticsService analytics;
    AttributionService attribution;
};

}  // namespace busrun
