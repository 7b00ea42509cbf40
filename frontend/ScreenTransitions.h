#pragma once
// Screens come in with a short fade, popups also rising a little into
// place, on the window's own clock (real seconds, so a paused game's
// screens animate too). Only the drawing changes: a screen is there, and
// takes clicks, from the frame it is shown, as the scenario runner sees it.
// Windows that play a script show screens at once, so that their pictures
// never catch a screen half-faded.

#include <unordered_map>
#include <vector>

#include <imgui.h>

namespace busrun {

class Object;
class ScreenLayout;

class ScreenTransitions {
public:
    static constexpr double kFadeSeconds = 0.18;
    static constexpr float kPopupRisePixels = 24;  // reference pixels

    void setAnimated(bool animated) { animated_ = animated; }

    // Notes what came onto the screens since the last frame; `now` in
    // seconds of the window's clock.
    void begin(const ScreenLayout& layout, double now);
    // How far element i of the layout has come in, 0 .. 1.
    float progress(std::size_t element) const;
    // Fades and lifts what was drawn of element i since vertex `from`.
    void apply(ImDrawList& dl, int from, std::size_t element, float scale) const;

private:
    bool animated_ = true;
    std::unordered_map<const Object*, double> shownAt_;
    std::vector<float> progress_;
    std::vector<bool> popup_;
};

}  // namespace busrun
