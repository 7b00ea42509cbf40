#pragma once
// The screens' one look: a palette, a type scale and the shape of panels
// and buttons, shared by everything the screen drawer draws.

#include <algorithm>
#include <array>
#include <cmath>

#include <imgui.h>

namespace busrun::theme {

// Palette: a deep navy ground, paper-white buttons edged in blue, gold for
// money and stars, green and red for go and stop.
inline const ImVec4 kInk{0.10f, 0.14f, 0.22f, 1};
inline const ImVec4 kPaper{0.94f, 0.96f, 1.00f, 1};
inline const ImVec4 kEdge{0.20f, 0.35f, 0.62f, 1};
inline const ImVec4 kCard{0.09f, 0.12f, 0.20f, 0.88f};
inline const ImVec4 kCardEdge{0.36f, 0.52f, 0.82f, 0.9f};
inline const ImVec4 kGold{0.98f, 0.72f, 0.15f, 1};
inline const ImVec4 kGo{0.25f, 0.85f, 0.35f, 1};
inline const ImVec4 kStop{0.90f, 0.25f, 0.22f, 1};
inline const ImVec4 kShadow{0, 0, 0, 0.6f};

// Shapes, in reference pixels.
inline constexpr float kCornerRounding = 16;
inline constexpr float kBorderThickness = 3;
inline constexpr float kPanelShadowOffset = 6;
inline constexpr float kCardPadding = 36;

// The type scale: every text takes the step nearest the size it asks for,
// so that a screen's headings, labels and small print line up across
// screens.
inline constexpr std::array<float, 8> kTypeSteps{16, 20, 24, 28, 34, 40, 48, 56};

inline float typeSize(float asked) {
    float best = kTypeSteps.front();
    for (float step : kTypeSteps)
        if (std::fabs(step - asked) < std::fabs(best - asked)) best = step;
    // Never larger than asked by more than a step's rounding, so a text
    // keeps to the box it was sized for.
    return asked < kTypeSteps.front() ? asked : std::min(best, asked * 1.05f);
}

}  // namespace busrun::theme
