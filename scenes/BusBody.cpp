#include "scenes/BusBody.h"

#include <string>

#include "platform/Object.h"
#include "platform/Shape.h"
#include "platform/Tags.h"
#include "scenes/TownBuilder.h"
#include "state/GameNames.h"

namespace busrun::scenes {

namespace {

using Kind = Shape::Kind;
using Surface = Shape::Surface;

constexpr float kCorner = 0.5f;          // m across the rounded corners
constexpr float kRoofCap = 0.15f;        // m of the roof's paler cap
constexpr float kSkirt = 0.32f;          // m of the dark strip along the foot
constexpr float kBandHeight = 0.9f;      // m of a deck's side windows
constexpr float kBandFromTop = 1.1f;     // m from the body's top to the upper band's middle
constexpr float kDeckStep = 1.5f;        // m between the two decks' bands
constexpr float kPillarEvery = 1.7f;     // m between window pillars
constexpr float kDashboardTop = 1.5f;    // m above the body's bottom, the windscreen's foot
constexpr float kLowerDeckCeiling = 2.45f;
constexpr float kBrow = 0.25f;           // m of body over the windscreen
constexpr float kDoorHeight = 2.0f;
constexpr float kLeafLength = 0.55f;
constexpr float kFrontDoorBack = 1.0f;   // m from the nose to the front door's middle
constexpr float kLamp = 0.05f;           // m a lamp stands off the body
constexpr float kRimShare = 0.62f;       // of the tyre's diameter
constexpr Color kGlass{0.12f, 0.17f, 0.22f, 1};
constexpr Color kScreen{0.35f, 0.45f, 0.55f, 1};
constexpr Color kTrim{0.12f, 0.12f, 0.13f, 1};
constexpr Color kTyre{0.08f, 0.08f, 0.08f, 1};
constexpr Color kRim{0.78f, 0.79f, 0.8f, 1};
constexpr Color kHeadlight{1.0f, 0.97f, 0.85f, 1};
constexpr Color kIndicator{1.0f, 0.6f, 0.08f, 1};
constexpr Color kBrakeLight{1.0f, 0.08f, 0.06f, 1};
constexpr Color kReversingLight{0.95f, 0.95f, 0.95f, 1};
constexpr Color kDestination{1.0f, 0.72f, 0.1f, 1};
constexpr Color kDashboard{0.16f, 0.16f, 0.17f, 1};
constexpr Color kGauges{0.55f, 0.8f, 1.0f, 1};

Color paler(Color c) { return {c.r * 0.7f + 0.3f, c.g * 0.7f + 0.3f, c.b * 0.7f + 0.3f, 1}; }

Object& piece(Object& parent, const std::string& name, Kind kind, Vec3 size, Vec3 at, Color c, Surface surface) {
    Object& o = content::part(parent, name, kind, size, at, c);
    o.get<Shape>()->surface = surface;
    return o;
}

class BodyBuilder {
public:
    BodyBuilder(Object& bus, const BusFrame& f) : bus_(bus), f_(f), halfL_(f.length * 0.5f), halfW_(f.width * 0.5f) {}

    void shell() {
        const float h = f_.height - kRoofCap;
        const float mid = f_.bottom + h * 0.5f;
        piece(bus_, "Body", Kind::Box, {f_.width, h, f_.length - kCorner}, {0, mid, 0}, f_.paint, Surface::Paint);
        // The nose and the tail between the rounded corners: below the
        // windscreen in front, so the driver sees out.
        const float below = screenBottom() - f_.bottom;
        piece(bus_, "Nose", Kind::Box, {f_.width - kCorner, below, kCorner}, {0, f_.bottom + below * 0.5f, halfL_ - kCorner * 0.5f},
              f_.paint, Surface::Paint);
        const float above = f_.bottom + h - screenTop();
        piece(bus_, "Brow", Kind::Box, {f_.width - kCorner, above, kCorner}, {0, screenTop() + above * 0.5f, halfL_ - kCorner * 0.5f},
              f_.paint, Surface::Paint);
        piece(bus_, "Tail", Kind::Box, {f_.width - kCorner, h, kCorner}, {0, mid, -halfL_ + kCorner * 0.5f}, f_.paint, Surface::Paint);
        // Rounded corners: whole at the back, in front below and above the
        // windscreen, which wraps round them.
        for (float x : {-1.0f, 1.0f}) {
            const float cx = x * (halfW_ - kCorner * 0.5f), front = halfL_ - kCorner * 0.5f;
            piece(bus_, "Corner", Kind::Cylinder, {kCorner, h, kCorner}, {cx, mid, -front}, f_.paint, Surface::Paint);
            piece(bus_, "Corner", Kind::Cylinder, {kCorner, below, kCorner}, {cx, f_.bottom + below * 0.5f, front}, f_.paint,
                  Surface::Paint);
            piece(bus_, "Corner", Kind::Cylinder, {kCorner, above, kCorner}, {cx, screenTop() + above * 0.5f, front}, f_.paint,
                  Surface::Paint);
        }
        piece(bus_, "Roof", Kind::Box, {f_.width - 0.12f, kRoofCap, f_.length - 0.2f},
              {0, f_.bottom + f_.height - kRoofCap * 0.5f, 0}, paler(f_.paint), Surface::Paint);
        piece(bus_, "Skirt", Kind::Box, {f_.width + 0.02f, kSkirt, f_.length - kCorner + 0.02f},
              {0, f_.bottom + kSkirt * 0.5f, 0}, kTrim, Surface::Plain);
        piece(bus_, "FrontBumper", Kind::Box, {f_.width - 0.1f, kSkirt, 0.12f}, {0, f_.bottom + kSkirt * 0.5f, halfL_ + 0.02f},
              kTrim, Surface::Plain);
        piece(bus_, "RearBumper", Kind::Box, {f_.width - 0.1f, kSkirt, 0.12f}, {0, f_.bottom + kSkirt * 0.5f, -halfL_ - 0.02f},
              kTrim, Surface::Plain);
    }

    // The window bands all round the sides, a deck each, with the pillars
    // over them; the upper band keeps the name and tag the cab view looks
    // for.
    void windows() {
        const float upper = bandY(0);
        Object& band = piece(bus_, "Glass", Kind::Box, {f_.width + 0.03f, kBandHeight, f_.length - kCorner},
                             {0, upper, 0}, kGlass, Surface::Glass);
        band.setTag(names::GlassTag);
        band.get<Shape>()->materialShaders = {Shape::kSolidShader, Shape::kSolidShader, Shape::kSolidShader};
        if (f_.decks > 1)
            piece(bus_, "UpperGlass", Kind::Box, {f_.width + 0.03f, kBandHeight, f_.length - kCorner}, {0, bandY(1), 0},
                  kGlass, Surface::Glass);
        const int pillars = static_cast<int>((f_.length - kCorner) / kPillarEvery);
        for (int deck = 0; deck < f_.decks; ++deck)
            for (int i = 1; i < pillars; ++i) {
                const float z = -halfL_ + kCorner * 0.5f + static_cast<float>(i) * (f_.length - kCorner) / static_cast<float>(pillars);
                for (float x : {-1.0f, 1.0f})
                    piece(bus_, "Pillar", Kind::Box, {0.06f, kBandHeight + 0.02f, 0.1f}, {x * (halfW_ + 0.03f), bandY(deck), z},
                          f_.paint, Surface::Paint);
            }
        for (int deck = 0; deck < f_.decks; ++deck)
            piece(bus_, "RearWindow", Kind::Box, {f_.width - kCorner, kBandHeight * 0.8f, 0.04f},
                  {0, bandY(deck) + kBandHeight * 0.1f, -halfL_ - 0.01f}, kGlass, Surface::Glass);
        // The windscreen is see-through, so the driver looks out of it.
        Object& screen = piece(bus_, "Windscreen", Kind::Box, {f_.width - 0.02f, screenTop() - screenBottom(), kCorner},
                               {0, (screenTop() + screenBottom()) * 0.5f, halfL_ - kCorner * 0.5f}, kScreen, Surface::Glass);
        screen.get<Shape>()->materialShaders = {Shape::kSeeThroughShader};
        if (f_.decks > 1)
            piece(bus_, "UpperScreen", Kind::Box, {f_.width - kCorner, kBandHeight, 0.04f}, {0, upper, halfL_ + 0.01f}, kGlass,
                  Surface::Glass);
        piece(bus_, "Destination", Kind::Box, {f_.width - 0.9f, 0.26f, 0.04f},
              {0, f_.decks > 1 ? upper - kBandHeight * 0.5f - 0.2f : screenTop() + 0.2f, halfL_ + 0.01f}, kDestination,
              Surface::Lamp);
    }

    // Two leaves a door on the right side, at the front and in the middle.
    void doors(BusParts& parts) {
        for (const float centre : {halfL_ - kFrontDoorBack, 0.0f}) {
            for (float side : {1.0f, -1.0f}) {
                Object& leaf = piece(bus_, "DoorLeaf", Kind::Box, {0.05f, kDoorHeight, kLeafLength},
                                     {halfW_ + 0.03f, f_.bottom + kDoorHeight * 0.5f + 0.05f, centre + side * kLeafLength * 0.5f},
                                     kGlass, Surface::Glass);
                parts.doorLeaves.push_back(&leaf);
            }
            piece(bus_, "Doorway", Kind::Box, {0.02f, kDoorHeight, kLeafLength * 2}, {halfW_ + 0.005f, f_.bottom + kDoorHeight * 0.5f + 0.05f, centre},
                  kTrim, Surface::Plain);
        }
    }

    void lamps(BusParts& parts) {
        const float front = halfL_ + kLamp * 0.5f, rear = -halfL_ - kLamp * 0.5f;
        const float low = f_.bottom + kSkirt + 0.2f;
        for (float x : {-1.0f, 1.0f}) {
            piece(bus_, "Headlight", Kind::Box, {0.38f, 0.2f, kLamp}, {x * 0.8f, low, front}, kHeadlight, Surface::Lamp);
            auto& out = x < 0 ? parts.leftIndicators : parts.rightIndicators;
            out.push_back(&piece(bus_, "Indicator", Kind::Box, {0.14f, 0.14f, kLamp}, {x * 1.1f, low, front}, kIndicator, Surface::Lamp));
            out.push_back(&piece(bus_, "Indicator", Kind::Box, {0.14f, 0.14f, kLamp}, {x * 1.1f, low + 0.45f, rear}, kIndicator, Surface::Lamp));
            parts.brakeLights.push_back(
                &piece(bus_, "BrakeLight", Kind::Box, {0.22f, 0.3f, kLamp}, {x * 1.05f, low + 0.1f, rear}, kBrakeLight, Surface::Lamp));
            parts.reversingLights.push_back(
                &piece(bus_, "ReversingLight", Kind::Box, {0.16f, 0.14f, kLamp}, {x * 0.75f, low, rear}, kReversingLight, Surface::Lamp));
        }
    }

    void wheels(BusParts& parts, const std::vector<Vec3>& places) {
        for (const Vec3& at : places) {
            // The vehicle turns each wheel object about its x axis (the
            // axle); a cylinder stands on its y axis, so it lies on its side.
            Object& wheel = bus_.createChild("Wheel" + std::to_string(parts.wheels.size()));
            wheel.transform().setLocalPosition(at);
            const float outward = at.x < 0 ? -1.0f : 1.0f;
            content::part(wheel, "Tyre", Kind::Cylinder, {1.0f, 0.35f, 1.0f}, {}, kTyre).transform().setLocalEuler({0, 0, 90});
            piece(wheel, "Rim", Kind::Cylinder, {kRimShare, 0.36f, kRimShare}, {0.005f * outward, 0, 0}, kRim, Surface::Metal)
                .transform().setLocalEuler({0, 0, 90});
            // Spokes across the rim, so its turning shows.
            piece(wheel, "Spoke", Kind::Box, {0.37f, 0.08f, kRimShare * 0.9f}, {}, kTrim, Surface::Plain);
            piece(wheel, "Spoke", Kind::Box, {0.37f, kRimShare * 0.9f, 0.08f}, {}, kTrim, Surface::Plain);
            piece(bus_, "WheelArch", Kind::Box, {0.03f, 0.5f, 1.2f}, {outward * (halfW_ + 0.01f), f_.bottom + 0.2f, at.z}, kTrim,
                  Surface::Plain);
            parts.wheels.push_back(&wheel);
        }
    }

    // What the driver sees of the cab: the dashboard under the windscreen
    // and the steering wheel, its column's axis the wheel object's z.
    void cab(BusParts& parts) {
        const float dashTop = screenBottom();
        piece(bus_, "Dashboard", Kind::Box, {f_.width - 0.3f, 0.4f, 0.7f}, {0, dashTop - 0.2f, halfL_ - 0.4f}, kDashboard,
              Surface::Plain);
        piece(bus_, "Gauges", Kind::Box, {0.5f, 0.16f, 0.02f}, {-0.6f, dashTop + 0.06f, halfL_ - 0.72f}, kGauges, Surface::Lamp)
            .transform().setLocalEuler({-25, 0, 0});
        Object& wheel = bus_.createChild("DriversWheel");
        wheel.transform().setLocalPosition({-0.6f, dashTop + 0.08f, halfL_ - 0.62f});
        wheel.transform().setLocalEuler({-35, 0, 0});
        piece(wheel, "Rim", Kind::Cylinder, {0.46f, 0.035f, 0.46f}, {}, kTrim, Surface::Plain).transform().setLocalEuler({90, 0, 0});
        piece(wheel, "Spoke", Kind::Box, {0.44f, 0.05f, 0.04f}, {0, 0, -0.01f}, kRim, Surface::Metal);
        piece(wheel, "Spoke", Kind::Box, {0.05f, 0.22f, 0.04f}, {0, -0.11f, -0.01f}, kRim, Surface::Metal);
        parts.steeringWheel = &wheel;
    }

private:
    float bandY(int deck) const { return f_.bottom + f_.height - kBandFromTop - static_cast<float>(deck) * kDeckStep; }
    // The windscreen runs from the dashboard up to the brow, under the
    // upper deck's floor on a double-decker.
    float screenTop() const { return f_.decks > 1 ? f_.bottom + kLowerDeckCeiling : f_.bottom + f_.height - kBrow; }
    float screenBottom() const { return f_.bottom + kDashboardTop; }

    Object& bus_;
    const BusFrame& f_;
    float halfL_, halfW_;
};

}  // namespace

BusParts buildBusBody(Object& bus, const BusFrame& frame, const std::vector<Vec3>& wheelPlaces) {
    BusParts parts;
    BodyBuilder b(bus, frame);
    b.shell();
    b.windows();
    b.doors(parts);
    b.lamps(parts);
    b.wheels(parts, wheelPlaces);
    b.cab(parts);
    return parts;
}

}  // namespace busrun::scenes
