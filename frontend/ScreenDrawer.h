#pragma once
// Draws the screens of the loaded scenes with Dear ImGui: every active object
// with a UiRect, laid out by its anchor, offset and size in a 1280x720
// reference screen scaled to the window, with its Image (sprite name as a
// flat colour panel or its downloaded picture, tint, fill amount), Text, Button (pressed by mouse or
// touch: runs Button::press()), Dropdown and Scrollbar; screens fade in
// (ScreenTransitions); under them the map's route (MapRouteDrawer). Between
// ImGui::NewFrame() and ImGui::Render().

#include "frontend/MapRouteDrawer.h"
#include "frontend/PictureTextures.h"
#include "frontend/ScreenTransitions.h"

namespace busrun {

class Runtime;

class ScreenDrawer {
public:
    void draw(Runtime& runtime, int width, int height);
    // Screens fade in (the default), or show at once.
    void setAnimated(bool animated) { transitions_.setAnimated(animated); }

private:
    PictureTextures textures_;
    ScreenTransitions transitions_;
    MapRouteDrawer mapRoutes_;
};

}  // namespace busrun
