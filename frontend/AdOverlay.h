#pragma once
// Draws what the simulated ad networks put on screen, over the game's own
// screens: the banner strip at the top, the full-screen interstitial (its
// close button comes after a few seconds), the rewarded video with its
// countdown (closing it early grants nothing) and the app-open ad. While a
// full-screen ad is up it takes the pointer and the keyboard, as on a
// phone. F8 opens a small panel that stocks the networks or makes them
// fail, so that every ad flow can be tried by hand. Between
// ImGui::NewFrame() and ImGui::Render().

namespace busrun {

class Runtime;

class AdOverlay {
public:
    static constexpr double kInterstitialCloseAfterSeconds = 3.0;

    void draw(Runtime& runtime, int width, int height);
    void toggleTestPanel() { testPanelOpen_ = !testPanelOpen_; }

private:
    enum class Shown { None, Interstitial, Rewarded, AppOpen };

    void drawBanner(Runtime& runtime, float width, float scale);
    void drawFullScreen(Runtime& runtime, Shown shown, float width, float height, float scale);
    void drawTestPanel(Runtime& runtime);

    Shown shown_ = Shown::None;
    double shownSince_ = 0.0;
    bool testPanelOpen_ = false;
};

}  // namespace busrun
