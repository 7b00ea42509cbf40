#pragma once
// Where a screen element sits, as the screen files write it (see
// ScreenFile.h): an anchor on its parent's rect, an offset and a size.

namespace busrun {

class Object;

namespace ui {

struct Place {
    float anchorX = 0.5f, anchorY = 0.5f;
    float offsetX = 0, offsetY = 0;
    float width = 100, height = 40;
};

inline constexpr Place kFullScreen{0.5f, 0.5f, 0, 0, 1280, 720};

// Where an element sits on screen (adds or updates its UiRect).
void place(Object& o, const Place& where);

}  // namespace ui
}  // namespace busrun
