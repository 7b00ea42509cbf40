#pragma once
// Draws the screens of the loaded scenes with Dear ImGui: every active object
// with a UiRect, laid out by its anchor, offset and size in a 1280x720
// reference screen scaled to the window, with its Image (sprite name as a
// flat colour panel or its downloaded picture, tint, fill amount), Text, Button (pressed by mouse or
// touch: runs Button::press()), Dropdown and Scrollbar. Between
// ImGui::NewFrame() and ImGui::Render().

#include "frontend/PictureTextures.h"

namespace busrun {

class Runtime;

class ScreenDrawer {
public:
    void draw(Runtime& runtime, int width, int height);

private:
    PictureTextures textures_;
};

}  // namespace busrun
