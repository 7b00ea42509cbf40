#pragma once
// Where every screen element of the loaded scenes sits this frame, in draw
// order, and what a pointer at a point would reach. The window draws and
// hit-tests through it; headless runs lay the same screens out at the
// reference size, so a test sees what a player would.
//
// The screens fill the window below the ad banner while it shows, and a
// full-screen ad hides them and takes every click while it is up.
//
// Draw order: the tree order of the loaded scenes, except that a popup
// (an object with a Modal) and everything under it comes after all that is
// not under it, so nothing of the screen beneath is drawn over it.
// A notice on top (an object with an Overlay) comes after the popups.

#include <vector>

#include "platform/Math.h"

namespace busrun {

class Object;
class Runtime;

// A rect in window pixels, y down.
struct ScreenRect {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;

    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
    float centerX() const { return (minX + maxX) / 2; }
    float centerY() const { return (minY + maxY) / 2; }
    bool contains(float x, float y) const { return x >= minX && x < maxX && y >= minY && y < maxY; }
};

struct ScreenElement {
    Object* object = nullptr;
    ScreenRect rect;
    bool fillsScreen = false;
    // The popup this element belongs to, counting from 1 in draw order; 0
    // for the screens beneath every popup.
    int layer = 0;
    // Part of a notice on top (an Overlay): seen, never clicked.
    bool onTop = false;
};

enum class ScreenTarget { None, Button, Dropdown, Scrollbar, Blocker };

class ScreenLayout {
public:
    // The size the screens are written for; the layout scales them evenly
    // into the window and anchors them to its real edges.
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    ScreenLayout(const Runtime& runtime, float width, float height);

    const std::vector<ScreenElement>& elements() const { return elements_; }
    float scale() const { return scale_; }
    // Where the screens are laid out: the window less the banner strip.
    const ScreenRect& screen() const { return screen_; }
    // A full-screen ad is up: nothing of the game is seen or takes a click.
    bool underFullScreenAd() const { return underAd_; }
    // The topmost popup's layer (0 when none is up): elements below it take
    // no clicks.
    int topLayer() const { return topLayer_; }
    // Where the veil of each popup goes: the index of its first element.
    std::vector<std::size_t> layerStarts() const;
    float layerDim(int layer) const;

    static ScreenTarget targetOf(const Object& o);
    // The topmost element at the point that takes a click, or -1.
    int topmostTarget(float x, float y) const;
    const ScreenElement* find(const Object& o) const;

    // Drawn, inside the window, and at least half of it not covered by an
    // opaque element drawn above it. An object that draws nothing itself
    // is visible when something under it is.
    bool visible(const Object& o) const;
    // A click at the centre of the button reaches it and it can be pressed.
    bool clickable(const Object& o) const;
    // Every button that a click would reach now, in draw order.
    std::vector<Object*> clickableButtons() const;
    // Whether an element above index covers the point with something opaque.
    bool coveredAbove(std::size_t index, float x, float y) const;
    // The same for a point of the 3D picture: any opaque element covers it.
    bool coveredAnywhere(float x, float y) const;

private:
    bool elementVisible(std::size_t index) const;

    std::vector<ScreenElement> elements_;
    std::vector<float> dims_;
    ScreenRect screen_;
    float scale_ = 1;
    int topLayer_ = 0;
    bool underAd_ = false;
};

// Whether a 3D object is in the picture: an enabled camera draws its
// position (or one of its shapes') inside its view and viewport, no later
// full-window camera paints over it, and no opaque screen element covers
// that point.
bool visibleInWorld(const Runtime& runtime, const ScreenLayout& layout, const Object& o);

}  // namespace busrun
