// The words of the simulated outside services: stocking the ad networks,
// the viewer in front of an ad, the store's review interface, and what the
// services recorded.

#include "app/ScenarioRunner.h"
#include "app/scenario/ScenarioWords.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun::scenario {

using nlohmann::json;

namespace {

// Marked noreturn because choice() ends in a call to it and has no value left to return. Every
// message it throws carries the usage text of the "ads" family.
[[noreturn]] void wrong(const std::string& what) { throw ScriptError(what + " (" + familyUsage("ads") + ")"); }

// "yes" or "no" for a two-word choice; anything else is a script error.
bool choice(const Command& c, const char* yes, const char* no) {
    // The match is on the whole word and minds the case: "Ready" is not "ready" and ends in the
    // error below.
    if (c.arg(0) == yes) return true;
    if (c.arg(0) == no) return false;
    // The message is built from the command's own two words, so "ads rewarded maybe" reads "ads
    // rewarded wants available or none". A one-word command could not use this, since w[1] would
    // then be its argument.
    wrong(c.w[0] + " " + c.w[1] + " wants " + yes + " or " + no);
}

// The setting functions report trouble as text, and an empty text means there was none. This turns
// such a report into the ScriptError a script sees.
void applyOrThrow(const std::string& problem) {
    if (!problem.empty()) throw ScriptError(problem);
}

SdkServices& sdk(const Command& c) { return c.runtime().sdk(); }
MediationNetwork& mediation(const Command& c) { return sdk(c).mediation; }

// The word is checked before the stock is touched: a wrong one throws out of choice() and the
// network keeps what it had.
void rewarded(const Command& c) { mediation(c).stockRewardedVideo(choice(c, "available", "none")); }

void interstitial(const Command& c) { mediation(c).stockInterstitial(choice(c, "ready", "none")); }

// Switching off the failure is not enough to make banners load, as a no-fill flag or a low fill
// rate set earlier could still hold them back. So "loads" resets all three settings, while "fails"
// changes just failLoad and leaves the other two for later.
void banner(const Command& c) {
    AdFormatSettings& format = mediation(c).settings().banner;
    const bool loads = choice(c, "loads", "fails");
    format.failLoad = !loads;
    if (!loads) return;
    format.noFill = false;
    format.fillRate = 1.0;
}

void appOpen(const Command& c) {
    AppOpenNetwork& network = sdk(c).appOpen;
    // Looked at before the two-word choice: any word with an equals sign is a setting and goes to
    // the network whole, so choice() sees plain words only.
    if (c.arg(0).find('=') != std::string::npos) return applyOrThrow(network.settings().apply(c.arg(0)));
    const bool loads = choice(c, "loads", "fails");
    network.settings().failLoad = !loads;
    // "fails" leaves the fill rate as it stands; "loads" raises it to 1, replacing any rate that
    // an earlier KEY=VALUE gave.
    if (loads) network.settings().fillRate = 1.0;
}

// Which step of the store's review interface fails from now on.
void reviewFails(const Command& c) {
    ReviewSettings& settings = sdk(c).review.settings();
    const std::string& step = c.arg(0);
    // Checked before either field is written, so a misspelt step leaves the review settings as
    // they were.
    if (step != "request" && step != "launch" && step != "none")
        throw ScriptError("review fails wants request, launch or none (" + familyUsage("review") + ")");
    // Both fields are written on each call, so at most one step fails after it. After "request",
    // the word "launch" sets failRequest back to None and failLaunch to NetworkError; "none"
    // clears the two of them.
    settings.failRequest = step == "request" ? ReviewError::NetworkError : ReviewError::None;
    settings.failLaunch = step == "launch" ? ReviewError::NetworkError : ReviewError::None;
}

void mediationSetting(const Command& c) { applyOrThrow(applyAdNetworkSetting(mediation(c).settings(), c.arg(0))); }

void watch(const Command& c) {
    // An interstitial on screen is refused here as well as an empty screen, because watching to
    // the end has a meaning for rewarded videos alone.
    if (mediation(c).onScreenKind() != MediationNetwork::OnScreenKind::RewardedVideo)
        throw ScriptError("ads watch: no rewarded video is on screen");
    mediation(c).watchToEnd();
}

void close(const Command& c) {
    // The mediation network is asked first, and the return ends the command, so one "ads close"
    // closes one ad. An app-open ad is reached when no mediation ad is on screen.
    if (mediation(c).adOnScreen()) return mediation(c).closeAd();
    if (sdk(c).appOpen.adOnScreen()) return sdk(c).appOpen.closeAd();
    throw ScriptError("ads close: no ad is on screen");
}

void click(const Command& c) {
    // A full-screen mediation ad takes the click before the banner does, even if the banner strip
    // is showing too.
    if (mediation(c).adOnScreen()) return mediation(c).clickAd();
    // App-open ads are not asked here: with one on screen and no banner shown, the command ends in
    // this error.
    if (!mediation(c).bannerShown()) throw ScriptError("ads click: no mediation ad is on screen");
    mediation(c).clickBanner();
}

// The counterpart of sdk(Command) for expressions, which are handed the runner instead of a
// command. It returns a const reference so that reading a value cannot change a service.
const SdkServices& sdk(ScenarioRunner& r) { return r.runtime().sdk(); }

// The unnamed text is the path that some other expressions take; the parameter stays so that the
// function fits the same table slot.
json onScreen(ScenarioRunner& r, const std::string&) {
    switch (sdk(r).mediation.onScreenKind()) {
        case MediationNetwork::OnScreenKind::Interstitial: return "interstitial";
        case MediationNetwork::OnScreenKind::RewardedVideo: return "rewarded";
        // Leaves the switch instead of returning, so that the app-open network is asked below when
        // mediation shows nothing.
        case MediationNetwork::OnScreenKind::None: break;
    }
    return sdk(r).appOpen.adOnScreen() ? "appopen" : "none";
}

json requests(ScenarioRunner& r, const std::string&) {
    // The mediation network keeps a counter per kind, while the app-open figure is the length of
    // that network's list of load requests. These are loads asked for, whether or not they filled.
    const auto& counts = sdk(r).mediation.requests();
    return {{"banner", counts.banner},
            {"interstitial", counts.interstitial},
            {"rewarded", counts.rewardedVideo},
            {"appopen", sdk(r).appOpen.loadRequests().size()}};
}

// Three answers are possible: true, false, or JSON null when no app-open ad is on screen. A script
// that expects false therefore misses when there is no ad at all.
json appOpenForReturn(ScenarioRunner& r, const std::string&) {
    const AppOpenAd* ad = sdk(r).appOpen.onScreenAd();
    return ad ? json(ad->forReturn()) : json();
}

}  // namespace

const std::vector<CommandWord>& adCommands() {
    // The two numbers in a row are the fewest and the most arguments. Handlers such as rewarded()
    // read arg(0) without counting first, so a row's lower bound must stay in step with what its
    // handler reads. The table is built on the first call and lives until the program ends, so the
    // returned reference stays valid.
    static const std::vector<CommandWord> table = {
        {"ads rewarded", "ads rewarded available|none",
         "stock the mediation network's rewarded videos: one is ready from the next frame on and every load fills, "
         "or the stock is dropped and no load fills",
         1, 1, rewarded},
        {"ads interstitial", "ads interstitial ready|none", "the same for the interstitials", 1, 1, interstitial},
        {"ads banner", "ads banner loads|fails", "banner loads from now on succeed or fail", 1, 1, banner},
        {"ads appopen", "ads appopen loads|fails|KEY=VALUE",
         "app-open loads from now on succeed or fail, or any setting of the app-open network (as in "
         "ad_networks.json)",
         1, 1, appOpen},
        {"ads mediation", "ads mediation KEY=VALUE", "any setting of the mediation network (as in ad_networks.json)",
         1, 1, mediationSetting},
        {"ads watch", "ads watch", "the viewer watches the rewarded video on screen to its end (it is rewarded)", 0,
         0, watch},
        {"ads close", "ads close", "whatever ad is on screen closes now (a rewarded video grants nothing)", 0, 0,
         close},
        {"ads click", "ads click", "the ad on screen is clicked, else the banner", 0, 0, click},
        {"review fails", "review fails request|launch|none",
         "the store's review interface answers every request, or every launch, with NetworkError from now on; none: "
         "no step fails",
         1, 1, reviewFails},
    };
    return table;
}

const std::vector<ExpressionWord>& adExpressions() {
    // The flag before the handler says whether the expression takes a PATH; none of these do. The
    // lambdas wrap their result in json to give the same return type as the named functions.
    static const std::vector<ExpressionWord> table = {
        {"ads.onscreen", "ads.onscreen", "the full-screen ad showing: none, interstitial, rewarded or appopen", false,
         onScreen},
        {"ads.banner", "ads.banner", "true while the banner strip shows", false,
         [](ScenarioRunner& r, const std::string&) { return json(sdk(r).mediation.bannerShown()); }},
        {"ads.requests", "ads.requests",
         "loads asked for, per kind: {\"banner\", \"interstitial\", \"rewarded\", \"appopen\"}", false, requests},
        {"ads.video-left", "ads.video-left", "seconds until the rewarded video on screen ends", false,
         [](ScenarioRunner& r, const std::string&) { return json(sdk(r).mediation.rewardedSecondsLeft()); }},
        {"ads.appopen-for-return", "ads.appopen-for-return",
         "whether the app-open ad on screen was asked for on a return from the background, when the window greets "
         "the player \"Welcome back\"; null when none is on screen",
         false, appOpenForReturn},
        {"analytics.events", "analytics.events", "what the analytics service recorded", false,
         [](ScenarioRunner& r, const std::string&) { return json(sdk(r).analytics.journal().records()); }},
        {"attribution.events", "attribution.events", "what the attribution service recorded", false,
         [](ScenarioRunner& r, const std::string&) { return json(sdk(r).attribution.journal().records()); }},
        {"review.requests", "review.requests", "how many review requests the store's review interface received",
         false, [](ScenarioRunner& r, const std::string&) { return json(sdk(r).review.requestCount()); }},
        {"review.launches", "review.launches", "how many review launches it received", false,
         [](ScenarioRunner& r, const std::string&) { return json(sdk(r).review.launchCount()); }},
        {"links.opened", "links.opened", "the web links the game opened", false,
         [](ScenarioRunner& r, const std::string&) { return json(r.runtime().links().opened()); }},
    };
    return table;
}

}  // namespace busrun::scenario
