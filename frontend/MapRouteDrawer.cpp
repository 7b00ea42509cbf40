/*
 * Finds a MapRoute, reads the orthographic Camera on the same object and projects the route's
 * world points into that camera's part of the window. The route found is kept in route_ between
 * frames, and the scenes are searched again only while it is empty. Each frame draws in layers,
 * outline, line, then marks, so the order of the calls decides what lies on top.
 */
#include "frontend/MapRouteDrawer.h"

#include <vector>

#include "platform/Camera.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/ui/MapRoute.h"

namespace busrun {

namespace {

// The scenes are searched at most this often while no route is on.
constexpr double kSearchSeconds = 1;
constexpr float kLineWidth = 4;    // reference pixels
constexpr float kMarkRadius = 6;
const ImU32 kOutline = IM_COL32(10, 20, 40, 200);

ImU32 toU32(Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }

// Where a world position shows in the map camera's viewport (window
// pixels, y down): the camera looks along its forward axis with its up
// axis to the top of its picture, orthographicSize the half height.
struct MapView {
    Vec3 at, right, up;
    float halfHeight, halfWidth;
    ImVec2 min, max;

    // Projects onto the camera's right and up axes and drops the depth, which an orthographic
    // picture does not show. With halfHeight 50 and a viewport 200 pixels tall, a point 25 units
    // along up lands 50 pixels above the centre; y is subtracted because window y grows downwards.
    ImVec2 place(Vec3 p) const {
        const Vec3 d{p.x - at.x, p.y - at.y, p.z - at.z};
        const float x = d.x * right.x + d.y * right.y + d.z * right.z;
        const float y = d.x * up.x + d.y * up.y + d.z * up.z;
        const ImVec2 c{(min.x + max.x) / 2, (min.y + max.y) / 2};
        return {c.x + x / halfWidth * (max.x - min.x) / 2, c.y - y / halfHeight * (max.y - min.y) / 2};
    }
};

}  // namespace

void MapRouteDrawer::draw(ImDrawList& dl, Runtime& runtime, float width, float height, float scale) {
    const double now = ImGui::GetTime();
    // lastSearch_ starts below zero, so the first call searches without waiting.
    if (!route_ && (lastSearch_ < 0 || now - lastSearch_ >= kSearchSeconds)) {
        lastSearch_ = now;
        const auto found = runtime.componentsOfClass(MapRoute::kClassName);
        if (!found.empty()) route_ = Ref<MapRoute>(*static_cast<MapRoute*>(found.front()));
    }
    const MapRoute* route = route_.get();
    // Fewer than two points make no line, and the marks are left out with it.
    if (!route || !route->isActiveAndEnabled() || route->points.size() < 2) return;
    const Camera* camera = route->object().get<Camera>();
    if (!camera || !camera->isActiveAndEnabled() || !camera->orthographic) return;

    const Transform& t = route->object().transform();
    const Quat turn = t.rotation();
    MapView view;
    view.at = t.position();
    view.right = turn * Vec3{1, 0, 0};
    view.up = turn * Vec3{0, 1, 0};
    // Viewport fractions count from the bottom, window pixels from the top. With viewportY 0.7 and
    // viewportHeight 0.25 in a window 1000 high, the picture spans y = 50 to 300.
    view.min = {camera->viewportX * width, (1 - camera->viewportY - camera->viewportHeight) * height};
    view.max = {(camera->viewportX + camera->viewportWidth) * width, (1 - camera->viewportY) * height};
    view.halfHeight = camera->orthographicSize;
    view.halfWidth = camera->orthographicSize * (view.max.x - view.min.x) / (view.max.y - view.min.y);
    if (view.max.x <= view.min.x || view.max.y <= view.min.y) return;

    std::vector<ImVec2> line;
    line.reserve(route->points.size());
    for (const Vec3& p : route->points) line.push_back(view.place(p));
    dl.PushClipRect(view.min, view.max, true);
    // Drawn 3 reference pixels wider than the coloured line that follows, so 1.5 show on either
    // side as an edge.
    dl.AddPolyline(line.data(), static_cast<int>(line.size()), kOutline, ImDrawFlags_None, (kLineWidth + 3) * scale);
    dl.AddPolyline(line.data(), static_cast<int>(line.size()), toU32(route->lineColor), ImDrawFlags_None, kLineWidth * scale);
    for (const Vec3& m : route->marks) {
        dl.AddCircleFilled(view.place(m), (kMarkRadius + 2) * scale, kOutline);
        dl.AddCircleFilled(view.place(m), kMarkRadius * scale, toU32(route->markColor));
    }
    dl.PopClipRect();
}

}  // namespace busrun
