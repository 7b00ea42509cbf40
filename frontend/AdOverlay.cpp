/*
 * Draws the simulated adverts over the game with ImGui and passes the player's clicks back to the
 * ad services. Each frame draw() asks those services what is on screen, notes when that kind of
 * advert came up, and then draws the banner, at most one full-screen advert and the test panel.
 * The services hold the state of the adverts; the overlay itself keeps just the kind last seen,
 * its start time and whether the panel is open. It has to be called inside an ImGui frame, once
 * the context exists.
 */
#include "frontend/AdOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {
namespace {

// Sizes are given for a screen 720 high and multiplied by the scale: at a height of 1080 the scale
// is 1.5, and a 64-high button becomes 96.
constexpr float kReferenceHeight = 720.0f;
constexpr float kBannerHeight = MediationNetwork::kBannerReferenceHeight;

constexpr ImGuiWindowFlags kAdWindowFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                            ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar;

// One colour per kind of advert, so a glance tells which one is up.
constexpr ImU32 kBannerColour = IM_COL32(250, 214, 60, 255);
constexpr ImU32 kInterstitialColour = IM_COL32(32, 70, 140, 250);
constexpr ImU32 kRewardedColour = IM_COL32(30, 110, 60, 250);
constexpr ImU32 kAppOpenColour = IM_COL32(120, 40, 110, 250);

// The clamp makes text wider than the window start at its left edge instead of at a negative
// position, where its beginning would be cut off.
void centredText(const char* text, float width) {
    const float textWidth = ImGui::CalcTextSize(text).x;
    ImGui::SetCursorPosX(std::max(0.0f, (width - textWidth) * 0.5f));
    ImGui::TextUnformatted(text);
}

// The width follows the label but has a floor of 260 units. At scale 1.5 a label 300 wide gives
// max(360, 390) = 390. True only in the frame the button is clicked.
bool centredButton(const char* label, float width, float scale) {
    const ImVec2 size{std::max(ImGui::CalcTextSize(label).x + 40.0f * scale, 260.0f * scale), 64.0f * scale};
    ImGui::SetCursorPosX((width - size.x) * 0.5f);
    return ImGui::Button(label, size);
}

}  // namespace

void AdOverlay::draw(Runtime& runtime, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float scale = h / kReferenceHeight;
    const SdkServices& sdk = runtime.sdk();

    Shown now = Shown::None;
    // Mediation adverts take precedence: the app-open advert is looked at only when mediation has
    // nothing full-screen up.
    switch (sdk.mediation.onScreenKind()) {
        case MediationNetwork::OnScreenKind::Interstitial: now = Shown::Interstitial; break;
        case MediationNetwork::OnScreenKind::RewardedVideo: now = Shown::Rewarded; break;
        case MediationNetwork::OnScreenKind::None: now = sdk.appOpen.adOnScreen() ? Shown::AppOpen : Shown::None; break;
    }
    // The clock restarts only on a change of kind. Restarting it every frame would hold the
    // interstitial's countdown at its beginning, and its Close button would never appear.
    if (now != shown_) {
        shown_ = now;
        shownSince_ = ImGui::GetTime();
    }

    if (sdk.mediation.bannerShown()) drawBanner(runtime, w, scale);
    if (shown_ != Shown::None) drawFullScreen(runtime, shown_, w, h, scale);
    if (testPanelOpen_) drawTestPanel(runtime);
}

void AdOverlay::drawBanner(Runtime& runtime, float width, float scale) {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({width, kBannerHeight * scale});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, kBannerColour);
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(30, 30, 30, 255));
    // A banner that comes up must not take the focus from the window in use.
    ImGui::Begin("##AdBanner", nullptr, kAdWindowFlags | ImGuiWindowFlags_NoFocusOnAppearing);
    centredText("Advertisement - a simulated banner (click to open)", width);
    // Back to the corner, so that the invisible button lies over the text and the whole banner
    // answers a click.
    ImGui::SetCursorPos({0, 0});
    if (ImGui::InvisibleButton("##BannerClick", {width, kBannerHeight * scale})) runtime.sdk().mediation.clickBanner();
    ImGui::End();
    ImGui::PopStyleColor(2);
}

// Expects a kind other than None, since whatever is neither interstitial nor rewarded is drawn as
// the app-open advert.
void AdOverlay::drawFullScreen(Runtime& runtime, Shown shown, float width, float height, float scale) {
    SdkServices& sdk = runtime.sdk();
    const ImU32 colour = shown == Shown::Interstitial ? kInterstitialColour
                         : shown == Shown::Rewarded   ? kRewardedColour
                                                      : kAppOpenColour;
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({width, height});
    // Asked for every frame, so the advert stays in front of the other windows and takes the
    // clicks meant for them.
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleColor(ImGuiCol_WindowBg, colour);
    ImGui::Begin("##AdFullScreen", nullptr, kAdWindowFlags);
    ImGui::SetCursorPosY(height * 0.3f);
    const double shownFor = ImGui::GetTime() - shownSince_;
    if (shown == Shown::Interstitial) {
        centredText("Advertisement", width);
        centredText("A simulated interstitial", width);
        ImGui::Dummy({0, 40 * scale});
        if (shownFor >= kInterstitialCloseAfterSeconds) {
            if (centredButton("Close", width, scale)) sdk.mediation.closeAd();
        } else {
            char text[64];
            // Cutting off the fraction and adding one means the countdown does not reach 0 while
            // the button is still missing: 2.4 s left reads 3, and 0.2 s reads 1.
            std::snprintf(text, sizeof text, "You can close this in %d s",
                          static_cast<int>(kInterstitialCloseAfterSeconds - shownFor) + 1);
            centredText(text, width);
        }
    } else if (shown == Shown::Rewarded) {
        const double left = sdk.mediation.rewardedSecondsLeft();
        // The floor keeps the division below from dividing by zero when the video length is set to
        // 0.
        const double total = std::max(sdk.mediation.settings().videoSeconds, 0.001);
        centredText("Rewarded video", width);
        char text[64];
        // Adding 0.999 before the cast rounds up, so 4.2 s left reads 5, yet exactly 0 still reads
        // 0.
        std::snprintf(text, sizeof text, "Reward in %d s", static_cast<int>(left + 0.999));
        centredText(text, width);
        ImGui::SetCursorPosX(width * 0.25f);
        // The bar fills as time runs out: 6 s left of 30 gives 1 - 0.2 = 0.8.
        ImGui::ProgressBar(static_cast<float>(1.0 - left / total), {width * 0.5f, 24 * scale}, "");
        ImGui::Dummy({0, 40 * scale});
        if (centredButton("Close now (no reward)", width, scale)) sdk.mediation.closeAd();
    } else {
        // Only a player coming back from the background is welcomed back;
        // the launch ad (the very first launch's too) greets plainly.
        const AppOpenAd* ad = sdk.appOpen.onScreenAd();
        centredText(ad != nullptr && ad->forReturn() ? "Welcome back to Bus Run" : "Welcome to Bus Run", width);
        centredText("A simulated app-open advertisement", width);
        ImGui::Dummy({0, 40 * scale});
        if (centredButton("Continue to the game", width, scale)) sdk.appOpen.closeAd();
    }
    ImGui::End();
    ImGui::PopStyleColor();
}

void AdOverlay::drawTestPanel(Runtime& runtime) {
    SdkServices& sdk = runtime.sdk();
    ImGui::SetNextWindowPos({20, 80}, ImGuiCond_FirstUseEver);
    // ImGui clears testPanelOpen_ when the window's close button is clicked, and draw() then skips
    // the panel. Begin returns false for a collapsed window, but End must be called even so.
    if (!ImGui::Begin("Ad networks (F8)", &testPanelOpen_, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
        ImGui::End();
        return;
    }
    const auto& requests = sdk.mediation.requests();
    ImGui::Text("Requests: banner %d, interstitial %d, rewarded %d, app-open %zu", requests.banner,
                requests.interstitial, requests.rewardedVideo, sdk.appOpen.loadRequests().size());
    if (ImGui::Button("Rewarded: available")) sdk.mediation.stockRewardedVideo(true);
    ImGui::SameLine();
    if (ImGui::Button("Rewarded: none")) sdk.mediation.stockRewardedVideo(false);
    if (ImGui::Button("Interstitial: ready")) sdk.mediation.stockInterstitial(true);
    ImGui::SameLine();
    if (ImGui::Button("Interstitial: none")) sdk.mediation.stockInterstitial(false);
    // The checkboxes write straight into the services' own settings, so no separate step applies
    // them.
    ImGui::Checkbox("Banner loads fail", &sdk.mediation.settings().banner.failLoad);
    ImGui::Checkbox("App-open loads fail", &sdk.appOpen.settings().failLoad);
    // Raises the device's pause signal by hand, true for leaving and false for coming back, so
    // listeners can be tried without leaving the game.
    if (ImGui::Button("Go to the background")) runtime.device().applicationPause.raise(true);
    ImGui::SameLine();
    if (ImGui::Button("Come back")) runtime.device().applicationPause.raise(false);
    ImGui::End();
}

}  // namespace busrun
