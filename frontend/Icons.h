#pragma once
// The screens' icons, drawn from lines and fills so that they stay sharp at
// any window size: pause, camera, horn, coin, fuel, star (filled and as an
// empty slot), padlock and video, and the speedometer's dial. Between
// ImGui::NewFrame() and ImGui::Render().

#include <string_view>

#include <imgui.h>

namespace busrun {

// Whether the name is one of the icons below.
bool isIcon(std::string_view name);
// The icon centred on `center`, fitting a square of side `size`.
void drawIcon(ImDrawList& dl, std::string_view name, ImVec2 center, float size, ImU32 color);
// A five-pointed star, filled or as an outline.
void drawStar(ImDrawList& dl, ImVec2 center, float radius, ImU32 color, bool filled, float thickness);
// A dial from 0 to the top of its scale with the needle at `share` of it.
void drawDial(ImDrawList& dl, ImVec2 center, float radius, float share, float scale);

}  // namespace busrun
