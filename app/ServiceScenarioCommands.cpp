/*
 * Turns script words into changes to the simulated ad networks and the app's pause signal, and
 * reads the services' state back as JSON. adsCommand picks the action by the second word: some
 * words set what the networks will offer, others act on an ad already showing. serviceExpression
 * is the reading side. Nothing is kept here; the state lives in the runtime and its SdkServices,
 * so a command's effect shows in later expressions. Wrong words, and actions that do not fit the
 * moment, are thrown as std::invalid_argument.
 */
#include "app/ServiceScenarioCommands.h"

#include <stdexcept>

#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun::scenario {
namespace {

constexpr const char* kAdsUsage =
    "ads rewarded available|none, ads interstitial ready|none, ads banner loads|fails, "
    "ads appopen loads|fails|KEY=VALUE, ads mediation KEY=VALUE, ads watch, ads close, ads click";

// Being noreturn lets choice() and adsCommand() end in a call to it.
[[noreturn]] void wrong(const std::string& what) { throw std::invalid_argument(what + " (" + kAdsUsage + ")"); }

// "yes" or "no" for a two-word choice; anything else is a script error.
bool choice(const std::vector<std::string>& w, const char* yes, const char* no) {
    // The count must be exactly 3, so a missing choice and a surplus word both end in the usage
    // error.
    if (w.size() == 3 && w[2] == yes) return true;
    if (w.size() == 3 && w[2] == no) return false;
    wrong("ads " + w[1] + " wants " + yes + " or " + no);
}

// "loads" also resets noFill and fillRate, which an earlier setting may have changed; "fails" sets
// failLoad alone and leaves those two as they were.
void setLoads(AdFormatSettings& format, bool loads) {
    format.failLoad = !loads;
    if (!loads) return;
    format.noFill = false;
    format.fillRate = 1.0;
}

// The settings report a refused KEY=VALUE as text, empty when it was accepted; throwing it makes
// it an error of the script line.
void applyOrThrow(const std::string& problem) {
    if (!problem.empty()) throw std::invalid_argument(problem);
}

void appOpenCommand(AppOpenNetwork& network, const std::vector<std::string>& w) {
    // Tested first, because choice() would refuse a KEY=VALUE word.
    if (w.size() == 3 && w[2].find('=') != std::string::npos) return applyOrThrow(network.settings().apply(w[2]));
    const bool loads = choice(w, "loads", "fails");
    network.settings().failLoad = !loads;
    if (loads) network.settings().fillRate = 1.0;
}

void closeWhatIsOnScreen(SdkServices& sdk) {
    // Mediation is asked first, the same order as in onScreen(), so the ad that "ads.onscreen"
    // names is the one closed. If both networks had an ad up, the app-open one would need a second
    // "ads close".
    if (sdk.mediation.adOnScreen()) return sdk.mediation.closeAd();
    if (sdk.appOpen.adOnScreen()) return sdk.appOpen.closeAd();
    throw std::invalid_argument("ads close: no ad is on screen");
}

const char* onScreen(const SdkServices& sdk) {
    switch (sdk.mediation.onScreenKind()) {
        case MediationNetwork::OnScreenKind::Interstitial: return "interstitial";
        case MediationNetwork::OnScreenKind::RewardedVideo: return "rewarded";
        case MediationNetwork::OnScreenKind::None: break;
    }
    return sdk.appOpen.adOnScreen() ? "appopen" : "none";
}

nlohmann::json requests(const SdkServices& sdk) {
    const auto& counts = sdk.mediation.requests();
    return {{"banner", counts.banner},
            {"interstitial", counts.interstitial},
            {"rewarded", counts.rewardedVideo},
            {"appopen", sdk.appOpen.loadRequests().size()}};
}

}  // namespace

void adsCommand(Runtime& runtime, const std::vector<std::string>& w) {
    // Guards the read of w[1] below.
    if (w.size() < 2) wrong("ads wants a word");
    SdkServices& sdk = runtime.sdk();
    MediationNetwork& mediation = sdk.mediation;
    const std::string& what = w[1];
    // choice() throws before the stock is touched, so a mistyped word changes nothing.
    if (what == "rewarded") return mediation.stockRewardedVideo(choice(w, "available", "none"));
    if (what == "interstitial") return mediation.stockInterstitial(choice(w, "ready", "none"));
    if (what == "banner") return setLoads(mediation.settings().banner, choice(w, "loads", "fails"));
    if (what == "appopen") return appOpenCommand(sdk.appOpen, w);
    if (what == "mediation" && w.size() == 3) return applyOrThrow(applyAdNetworkSetting(mediation.settings(), w[2]));
    if (what == "watch") {
        if (mediation.onScreenKind() != MediationNetwork::OnScreenKind::RewardedVideo)
            throw std::invalid_argument("ads watch: no rewarded video is on screen");
        return mediation.watchToEnd();
    }
    if (what == "close") return closeWhatIsOnScreen(sdk);
    if (what == "click") {
        // An ad on screen takes the click ahead of the banner; an app-open ad is not considered.
        if (mediation.adOnScreen()) return mediation.clickAd();
        if (!mediation.bannerShown()) throw std::invalid_argument("ads click: no mediation ad is on screen");
        return mediation.clickBanner();
    }
    wrong("unknown ads command " + what);
}

void appCommand(Runtime& runtime, const std::vector<std::string>& w) {
    // The event carries true for going to the background and false for coming back.
    if (w.size() == 2 && (w[1] == "background" || w[1] == "foreground"))
        return runtime.device().applicationPause.raise(w[1] == "background");
    throw std::invalid_argument("app wants background or foreground");
}

std::optional<nlohmann::json> serviceExpression(Runtime& runtime, const std::string& name) {
    // rfind(prefix, 0) == 0 is a starts-with test. A name outside these groups gives nullopt,
    // while one inside them with an unknown ending, such as "ads.foo", reaches the throw at the
    // end.
    if (name.rfind("ads.", 0) != 0 && name.rfind("analytics.", 0) != 0 && name.rfind("attribution.", 0) != 0 &&
        name != "links.opened")
        return std::nullopt;
    if (name == "links.opened") return nlohmann::json(runtime.links().opened());
    const SdkServices& sdk = runtime.sdk();
    if (name == "ads.onscreen") return nlohmann::json(onScreen(sdk));
    if (name == "ads.banner") return nlohmann::json(sdk.mediation.bannerShown());
    if (name == "ads.requests") return requests(sdk);
    if (name == "ads.video-left") return nlohmann::json(sdk.mediation.rewardedSecondsLeft());
    if (name == "ads.appopen-for-return") {
        // JSON null when no app-open ad is showing, which keeps that case apart from false.
        const AppOpenAd* ad = sdk.appOpen.onScreenAd();
        return ad ? nlohmann::json(ad->forReturn()) : nlohmann::json();
    }
    if (name == "analytics.events") return nlohmann::json(sdk.analytics.journal().records());
    if (name == "attribution.events") return nlohmann::json(sdk.attribution.journal().records());
    throw std::invalid_argument("unknown expression " + name);
}

}  // namespace busrun::scenario
