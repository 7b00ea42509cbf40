#pragma once
// Draws the screens of the loaded scenes with Dear ImGui: every active object
// with a UiRect, laid out by its anchor, offset and size in a 1280x720
// reference screen scaled to the window, with its Image (sprite name as a
// flat colour panel, tint, fill amount), Text, Button (pressed by mouse or
// touch: runs Button::press()), Dropdown and Scrollbar; an Image's
// downloaded picture as a texture over its rect. Between
// ImGui::NewFrame() and ImGui::Render().

#include "frontend/PictureTextures.h"

namespace busrun {

class Runtime;

class ScreenDrawer {
public:
    void draw(Runtime& runtime, int width, int height);
    // Before the GL context goes.
    void releaseTextures() { pictures_.clear(); }

private:
    PictureTextures pictures_;
};

}  // namespace busrun
