/*
 * Draws small pictures and a round gauge into an ImGui draw list, from filled shapes and stroked
 * paths. drawIcon picks a drawing by name; the helpers take a centre, a size and a colour and
 * measure themselves in shares of that size, so a picture scales as a whole. Angles start at the
 * right and grow clockwise, because y points down the screen. Later shapes cover earlier ones, so
 * the order of calls within a drawing matters.
 */
#include "frontend/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Math.h"

namespace busrun {

namespace {

constexpr int kStarPoints = 5;
constexpr float kStarInnerShare = 0.45f;  // the inner corners against the tips
constexpr float kStroke = 0.08f;          // line width against the icon's size

// The dial's scale runs clockwise from lower left to lower right.
constexpr float kDialStart = kPi * 0.75f;
constexpr float kDialSweep = kPi * 1.5f;
constexpr int kDialMajorTicks = 6;
// Steps in each major interval: 2 puts one minor tick between neighbouring major ones.
constexpr int kDialMinorPerMajor = 2;
const ImU32 kDialFace = IM_COL32(22, 26, 34, 230);
const ImU32 kDialRim = IM_COL32(210, 220, 235, 255);
const ImU32 kDialTick = IM_COL32(235, 240, 250, 255);
const ImU32 kDialRed = IM_COL32(230, 70, 50, 255);
const ImU32 kNeedle = IM_COL32(255, 120, 40, 255);
// Equals the last of the six major intervals: 135 + 270 * 5/6 = 360 degrees, so the red starts
// pointing right.
constexpr float kDialRedFrom = 5.0f / 6;  // the last stretch of the scale

const ImU32 kCoinRim = IM_COL32(190, 130, 20, 255);

// The point at an angle on a circle round c. A negative radius lands on the opposite side, which
// the dial's needle uses for its tail.
ImVec2 at(ImVec2 c, float radius, float angle) { return {c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)}; }

void pause(ImDrawList& dl, ImVec2 c, float s, ImU32 col) {
    // w is a bar's full width, but h and gap are halves: at size 100 the bars are 16 wide, 68 tall
    // and 24 apart.
    const float w = s * 0.16f, h = s * 0.34f, gap = s * 0.12f;
    dl.AddRectFilled({c.x - gap - w, c.y - h}, {c.x - gap, c.y + h}, col, w * 0.3f);
    dl.AddRectFilled({c.x + gap, c.y - h}, {c.x + gap + w, c.y + h}, col, w * 0.3f);
}

void camera(ImDrawList& dl, ImVec2 c, float s, ImU32 col) {
    const float w = s * 0.42f, h = s * 0.28f;
    // The hump reaches slightly below the body's top edge, so no gap shows between them.
    dl.AddRectFilled({c.x - s * 0.16f, c.y - h - s * 0.1f}, {c.x + s * 0.1f, c.y - h + 0.01f * s}, col, s * 0.04f);
    dl.AddRect({c.x - w, c.y - h}, {c.x + w, c.y + h}, col, s * 0.08f, 0, s * kStroke);
    dl.AddCircle({c.x, c.y + s * 0.02f}, s * 0.15f, col, 0, s * kStroke);
    dl.AddCircleFilled({c.x + w * 0.7f, c.y - h * 0.55f}, s * 0.04f, col);
}

void horn(ImDrawList& dl, ImVec2 c, float s, ImU32 col) {
    // A loudspeaker with its sound waves.
    const ImVec2 body[] = {{c.x - s * 0.38f, c.y - s * 0.1f}, {c.x - s * 0.22f, c.y - s * 0.1f},
                           {c.x - s * 0.02f, c.y - s * 0.3f}, {c.x - s * 0.02f, c.y + s * 0.3f},
                           {c.x - s * 0.22f, c.y + s * 0.1f}, {c.x - s * 0.38f, c.y + s * 0.1f}};
    dl.AddConvexPolyFilled(body, 6, col);
    for (int i = 1; i <= 2; ++i) {
        // The arcs have radii of 0.26 and 0.40 of the size and open 45 degrees either side of
        // straight right. Stroking empties the path, so the two are not joined.
        dl.PathArcTo({c.x - s * 0.02f, c.y}, s * (0.12f + 0.14f * static_cast<float>(i)), -kPi / 4, kPi / 4, 12);
        dl.PathStroke(col, 0, s * kStroke);
    }
}

void coin(ImDrawList& dl, ImVec2 c, float s, ImU32 col) {
    // The larger disc goes first; what the smaller one leaves uncovered is the rim. Only the face
    // takes the caller's colour.
    dl.AddCircleFilled(c, s * 0.45f, kCoinRim);
    dl.AddCircleFilled(c, s * 0.37f, col);
    const float w = s * 0.07f, h = s * 0.2f;
    dl.AddRectFilled({c.x - w, c.y - h}, {c.x + w, c.y + h}, kCoinRim, w);
}

void fuel(ImDrawList& dl, ImVec2 c, float s, ImU32 col) {
    // A pump: its body with a window, the hose and the nozzle.
    const float left = c.x - s * 0.34f, right = c.x + s * 0.12f, top = c.y - s * 0.4f, bottom = c.y + s * 0.4f;
    dl.AddRectFilled({left, top}, {right, bottom}, col, s * 0.06f);
    dl.AddRectFilled({left + s * 0.08f, top + s * 0.1f}, {right - s * 0.08f, top + s * 0.3f}, IM_COL32(30, 30, 40, 255));
    // The hose leaves the body's right edge, drops and turns back towards it; flags of 0 leave the
    // line open.
    dl.PathLineTo({right, top + s * 0.16f});
    dl.PathLineTo({c.x + s * 0.3f, top + s * 0.28f});
    dl.PathLineTo({c.x + s * 0.3f, c.y + s * 0.2f});
    dl.PathLineTo({right + s * 0.04f, c.y + s * 0.2f});
    dl.PathStroke(col, 0, s * kStroke);
}

void padlock(ImDrawList& dl, ImVec2 c, float s, ImU32 col) {
    // From pi to 2 pi the arc passes over the top, from left to right. The path goes on down the
    // right leg, so the left leg needs a line of its own.
    dl.PathArcTo({c.x, c.y - s * 0.08f}, s * 0.2f, kPi, 2 * kPi, 16);
    dl.PathLineTo({c.x + s * 0.2f, c.y});
    dl.PathStroke(col, 0, s * kStroke * 1.3f);
    dl.AddLine({c.x - s * 0.2f, c.y - s * 0.08f}, {c.x - s * 0.2f, c.y}, col, s * kStroke * 1.3f);
    // Starts just above the legs' lower ends and is drawn after them, so it hides where they stop.
    dl.AddRectFilled({c.x - s * 0.32f, c.y - s * 0.02f}, {c.x + s * 0.32f, c.y + s * 0.42f}, col, s * 0.06f);
    dl.AddCircleFilled({c.x, c.y + s * 0.17f}, s * 0.06f, IM_COL32(30, 30, 40, 255));
}

void video(ImDrawList& dl, ImVec2 c, float s, ImU32 col) {
    dl.AddRect({c.x - s * 0.42f, c.y - s * 0.3f}, {c.x + s * 0.42f, c.y + s * 0.3f}, col, s * 0.08f, 0, s * kStroke);
    dl.AddTriangleFilled({c.x - s * 0.12f, c.y - s * 0.16f}, {c.x - s * 0.12f, c.y + s * 0.16f}, {c.x + s * 0.18f, c.y}, col);
}

}  // namespace

bool isIcon(std::string_view name) {
    // These names must match the ones drawIcon tests: a name missing there draws nothing, without
    // any error.
    static constexpr std::array<std::string_view, 9> kNames = {"pause", "camera", "horn",    "coin",     "fuel",
                                                               "star",  "star_slot", "padlock", "video"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

void drawStar(ImDrawList& dl, ImVec2 center, float radius, ImU32 color, bool filled, float thickness) {
    std::array<ImVec2, 2 * kStarPoints> corners;
    for (int i = 0; i < 2 * kStarPoints; ++i) {
        const float r = i % 2 == 0 ? radius : radius * kStarInnerShare;
        // Even corners are tips and odd ones lie inside, 36 degrees apart, starting from -90
        // degrees so that one tip points straight up.
        corners[static_cast<std::size_t>(i)] = at(center, r, -kPi / 2 + kPi * static_cast<float>(i) / kStarPoints);
    }
    if (!filled) {
        dl.AddPolyline(corners.data(), static_cast<int>(corners.size()), color, ImDrawFlags_Closed, thickness);
        return;
    }
    // A star is not convex: a fan of triangles from its centre fills it.
    for (std::size_t i = 0; i < corners.size(); ++i)
        dl.AddTriangleFilled(center, corners[i], corners[(i + 1) % corners.size()], color);
}

void drawIcon(ImDrawList& dl, std::string_view name, ImVec2 c, float s, ImU32 col) {
    if (name == "pause") pause(dl, c, s, col);
    else if (name == "camera") camera(dl, c, s, col);
    else if (name == "horn") horn(dl, c, s, col);
    else if (name == "coin") coin(dl, c, s, col);
    else if (name == "fuel") fuel(dl, c, s, col);
    else if (name == "star") drawStar(dl, c, s * 0.48f, col, true, 0);
    else if (name == "star_slot") drawStar(dl, c, s * 0.48f, col, false, s * kStroke);
    else if (name == "padlock") padlock(dl, c, s, col);
    else if (name == "video") video(dl, c, s, col);
}

void drawDial(ImDrawList& dl, ImVec2 c, float radius, float share, float scale) {
    dl.AddCircleFilled(c, radius, kDialFace);
    // A line is centred on its radius, so moving it in by half its width keeps the rim's outer
    // edge on the dial's edge.
    dl.AddCircle(c, radius - 1.5f * scale, kDialRim, 0, 3 * scale);
    const float inner = radius * 0.78f;
    dl.PathArcTo(c, radius * 0.84f, kDialStart + kDialSweep * kDialRedFrom, kDialStart + kDialSweep, 12);
    dl.PathStroke(kDialRed, 0, 5 * scale);
    const int ticks = kDialMajorTicks * kDialMinorPerMajor;
    // The end is included: 12 steps give 13 ticks, 22.5 degrees apart, with a major one at both
    // ends.
    for (int i = 0; i <= ticks; ++i) {
        const float a = kDialStart + kDialSweep * static_cast<float>(i) / static_cast<float>(ticks);
        const bool major = i % kDialMinorPerMajor == 0;
        dl.AddLine(at(c, major ? inner : radius * 0.84f, a), at(c, radius * 0.92f, a), kDialTick,
                   (major ? 3.0f : 1.5f) * scale);
    }
    // Clamping keeps the needle on the scale; a share of 0.5 gives 135 + 135 = 270 degrees,
    // straight up.
    const float a = kDialStart + kDialSweep * std::clamp(share, 0.0f, 1.0f);
    dl.AddLine(at(c, -radius * 0.12f, a), at(c, radius * 0.8f, a), kNeedle, 4 * scale);
    // The hub comes last to cover the needle where it crosses the centre.
    dl.AddCircleFilled(c, radius * 0.1f, kDialRim);
}

}  // namespace busrun
