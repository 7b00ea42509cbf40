#pragma once
// How the mediation network behaves: fill, load latency and forced failures
// per ad format, the length of a rewarded video and the random seed. Read
// from a JSON file and overridden by command-line style "key=value" texts.
//
// Keys (a JSON file may nest the per-format ones: {"banner": {"fillRate": 0.5}}):
//   banner.* / interstitial.* / rewardedVideo.*
//       fillRate      0..1, the share of loads that get an ad
//       loadLatency   seconds from a load request to its result
//       failLoad      true: every load fails with a load error
//       failShow      true: every show fails (banners have no show failure)
//       noFill        true: every load finds no ad
//   videoSeconds      real seconds a rewarded video runs
//   seed              the seed of the fill draws
//   rewardName, rewardAmount   what a watched rewarded video grants
//   country           the viewer's country in impression data
//   revenueReported   false: impression data carries no revenue

#include <filesystem>
#include <string>
#include <string_view>

namespace busrun {

struct AdFormatSettings {
    double fillRate = 1.0;
    double loadLatency = 1.0;
    bool failLoad = false;
    bool failShow = false;
    bool noFill = false;
};

struct AdNetworkSettings {
    AdFormatSettings banner;
    AdFormatSettings interstitial;
    AdFormatSettings rewardedVideo;
    double videoSeconds = 30.0;
    unsigned seed = 1;
    std::string rewardName = "Coins";
    int rewardAmount = 1;
    std::string country = "US";
    bool revenueReported = true;
};

// The settings, and what went wrong reading them (empty when nothing did).
struct AdNetworkSettingsResult {
    AdNetworkSettings settings;
    std::string error;
};

// A missing, unreadable or invalid file gives the defaults and an error. A
// key that names no setting is named in the error ("unknown ad network
// setting ...", as applyAdNetworkSetting says it) and the other keys apply.
AdNetworkSettingsResult loadAdNetworkSettings(const std::filesystem::path& file);
// `source` names the text in messages.
AdNetworkSettingsResult parseAdNetworkSettings(std::string_view jsonText,
                                               const std::string& source = "the ad network settings");

// Applies one "key=value" text. The value is JSON ("0.5", "true") or plain
// text ("rewardName=Fuel"). Returns an error, or empty text when applied;
// on an error the settings are left as they were.
std::string applyAdNetworkSetting(AdNetworkSettings& settings, std::string_view keyValue);

}  // namespace busrun
