#pragma once
// Screens come in with a short fade, popups also rising a little into
// place, and go with a fade as well (what went is drawn a moment longer
// from where it last was, over the screens, taking no clicks), on the
// window's own clock (real seconds, so a paused game's
// screens animate too). Only the drawing changes: a screen is there, and
// takes clicks, from the frame it is shown, as the scenario runner sees it.
// Windows that play a script show screens at once, so that their pictures
// never catch a screen half-faded.

#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "platform/Ref.h"
#include "platform/ui/ScreenLayout.h"

namespace busrun {

class Object;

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

    // What left the screens less than a fade ago, in its last place.
    struct Ghost {
        Ref<Object> object;
        ScreenRect rect;
        bool fillsScreen = false;
        double goneAt = 0;
    };
    const std::vector<Ghost>& ghosts() const { return ghosts_; }
    // How much of a ghost still shows, 1 .. 0.
    float remaining(const Ghost& ghost) const;
    // Fades what was drawn of a ghost since vertex `from`.
    void applyGhost(ImDrawList& dl, int from, const Ghost& ghost) const;

private:
    struct Seen {
        double shownAt = 0;
        Ref<Object> object;
        ScreenRect rect;
        bool fillsScreen = false;
    };
    bool animated_ = true;
    double now_ = 0;
    std::unordered_map<const Object*, Seen> seen_;
    std::vector<Ghost> ghosts_;
    std::vector<float> progress_;
    std::vector<bool> popup_;
};

}  // namespace busrun
