#include "scenes/SpeedSignFace.h"

#include <array>

#include "platform/Object.h"
#include "scenes/TownBuilder.h"

namespace busrun::scenes {

namespace {

constexpr float kDiscShare = 0.8f;         // of the rim's diameter
constexpr float kDigitHeightShare = 0.36f;  // of the rim's diameter
constexpr float kDigitWidthShare = 0.55f;   // of a digit's height
constexpr float kBarShare = 0.2f;           // a bar's thickness, of a digit's height
constexpr float kDigitGapShare = 0.5f;      // between digits, of a digit's width
constexpr float kLayer = 0.01f;             // m each layer stands in front of the one behind
constexpr float kQuarterTurn = 90;          // degrees: a cylinder stands on y, a disc faces z

constexpr std::array<const char*, 10> kLitBars{"abcdef", "bc", "abdeg", "abcdg", "bcfg",
                                               "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};

// Where each bar sits in a digit of height h and width w, and its size.
struct Bar {
    char letter;
    float x, y;    // shares of w and h from the digit's centre
    bool upright;  // a side bar, else a cross bar
};
constexpr std::array<Bar, 7> kBars{{{'a', 0, 0.5f, false},
                                    {'b', 0.5f, 0.25f, true},
                                    {'c', 0.5f, -0.25f, true},
                                    {'d', 0, -0.5f, false},
                                    {'e', -0.5f, -0.25f, true},
                                    {'f', -0.5f, 0.25f, true},
                                    {'g', 0, 0, false}}};

Object& disc(Object& parent, const std::string& name, float diameter, float z, Color c) {
    Object& o = content::part(parent, name, Shape::Kind::Cylinder, {diameter, kLayer, diameter}, {0, 0, z}, c);
    o.transform().setLocalEuler({kQuarterTurn, 0, 0});
    return o;
}

void digit(Object& parent, std::size_t k, int value, float x, float z, float h, Color c) {
    Object& d = parent.createChild("Digit" + std::to_string(k));
    d.transform().setLocalPosition({x, 0, z});
    const float w = h * kDigitWidthShare;
    const float t = h * kBarShare;
    const std::string lit = litBars(value);
    for (const Bar& bar : kBars) {
        if (lit.find(bar.letter) == std::string::npos) continue;
        const Vec3 size = bar.upright ? Vec3{t, h * 0.5f, kLayer} : Vec3{w, t, kLayer};
        content::part(d, std::string(1, bar.letter), Shape::Kind::Box, size, {bar.x * w, bar.y * h, 0}, c);
    }
}

}  // namespace

std::string litBars(int digit) { return digit >= 0 && digit <= 9 ? kLitBars[static_cast<std::size_t>(digit)] : ""; }

Object& buildSpeedSignFace(Object& holder, int kmh, const SpeedSignLook& look) {
    Object& face = holder.createChild("Face");
    const float front = -look.thickness * 0.5f;
    disc(face, "Rim", look.diameter, front - kLayer, look.rim);
    disc(face, "Disc", look.diameter * kDiscShare, front - 2 * kLayer, look.disc);
    const std::string number = std::to_string(kmh < 0 ? 0 : kmh);
    const float h = look.diameter * kDigitHeightShare;
    const float pitch = h * kDigitWidthShare * (1 + kDigitGapShare);
    const float first = -pitch * static_cast<float>(number.size() - 1) * 0.5f;
    Object& digits = face.createChild("Digits");
    for (std::size_t k = 0; k < number.size(); ++k)
        digit(digits, k, number[k] - '0', first + pitch * static_cast<float>(k), front - 3 * kLayer, h, look.digits);
    return face;
}

}  // namespace busrun::scenes
