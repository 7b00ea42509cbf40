#pragma once
// Draws the MapRoute of the map camera over that camera's picture: the
// route as a line and its marks as dots, clipped to the camera's viewport.
// Between ImGui::NewFrame() and ImGui::Render(), before the screens.

#include <imgui.h>

#include "platform/Ref.h"

namespace busrun {

class MapRoute;
class Runtime;

class MapRouteDrawer {
public:
    void draw(ImDrawList& dl, Runtime& runtime, float width, float height, float scale);

private:
    Ref<MapRoute> route_;
    double lastSearch_ = -1;
};

}  // namespace busrun
