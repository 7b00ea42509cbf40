/*
 * Builds three roadside pieces, a bus shelter, a pair of fuel pumps and a toll booth, out of boxes
 * and cylinders. Each function creates one named child under the parent, hangs its parts below it
 * and returns it without moving it, so placing it is left to the caller. They share a layout: y is
 * up from the ground, the road lies on the -x side, and signs for the coming bus face -z. The
 * caller gives the main sizes, and the constants supply the rest. Boxes are placed by their
 * centre, hence the many halves.
 */
#include "scenes/StreetFurniture.h"

#include <algorithm>
#include <string>

#include "platform/Object.h"
#include "platform/Shape.h"
#include "scenes/TownBuilder.h"

namespace busrun::scenes {

namespace {

using content::part;
using Kind = Shape::Kind;

constexpr Color kGlass{0.65f, 0.82f, 0.9f, 0.35f};
constexpr Color kDark{0.08f, 0.08f, 0.1f, 1};
constexpr Color kWhite{0.95f, 0.95f, 0.95f, 1};
constexpr Color kConcrete{0.6f, 0.6f, 0.58f, 1};
constexpr Color kBenchWood{0.55f, 0.35f, 0.2f, 1};
constexpr Color kFlagYellow{0.98f, 0.8f, 0.1f, 1};
constexpr Color kFlagGreen{0.1f, 0.5f, 0.25f, 1};
constexpr Color kScreenGreen{0.2f, 0.9f, 0.4f, 1};

// The shelter's parts, in metres.
constexpr float kRoofThickness = 0.1f;
constexpr float kRoofOverhang = 0.15f;
constexpr float kPanelThickness = 0.04f;
constexpr float kPostThickness = 0.08f;
constexpr float kPanelGap = 0.15f;     // between the pavement and a glass panel
constexpr float kSideShare = 0.6f;     // of the depth, from the back
constexpr float kBenchHeight = 0.45f;
constexpr float kBenchDepth = 0.4f;
constexpr float kBenchThickness = 0.06f;
constexpr float kBenchShare = 0.6f;    // of the length
constexpr float kFlagHeight = 2.8f;
constexpr float kFlagPlate = 0.6f;
constexpr float kFlagAhead = 0.6f;     // beyond the shelter's front end
constexpr Vec3 kFlagBus{0.4f, 0.16f, 0.02f};
constexpr float kFlagWheel = 0.1f;

// The refuel point's parts.
constexpr float kIslandHeight = 0.15f;
constexpr float kIslandSpare = 0.3f;   // around the pumps
constexpr float kPumpPitch = 2.2f;     // between the two pumps' centres
constexpr Vec3 kDisplay{0.02f, 0.3f, 0.4f};
constexpr float kDisplayShare = 0.75f;  // of the body's height
constexpr float kBandHeight = 0.12f;
constexpr float kHoseThickness = 0.05f;
constexpr Vec3 kNozzle{0.12f, 0.25f, 0.08f};
constexpr float kCanopyHeight = 4.6f;
constexpr float kCanopyThickness = 0.3f;
constexpr float kCanopyDepth = 3;
constexpr float kCanopyPost = 0.25f;

// The toll booth's parts.
constexpr float kBoothBase = 0.3f;
constexpr float kWindowBand = 0.9f;
constexpr float kWindowFrom = 1.1f;    // above the base
constexpr float kBoothRoofOverhang = 0.4f;
constexpr float kBoothRoofThickness = 0.2f;
constexpr float kBoardHeight = 0.5f;
constexpr int kBoardStripes = 5;

}  // namespace

// The size covers the posts' centre lines and the height of the roof's middle; the roof overhang
// and the flag reach beyond it.
Object& buildShelter(Object& parent, Vec3 size, Color frame) {
    Object& s = parent.createChild("Shelter");
    const float halfX = size.x * 0.5f, halfZ = size.z * 0.5f;
    part(s, "Roof", Kind::Box, {size.x + kRoofOverhang * 2, kRoofThickness, size.z + kRoofOverhang * 2}, {0, size.y, 0}, frame);
    // The glass starts above the pavement and ends just below the roof. For a height of 2.5 the
    // panel is 2.25 tall with its centre at 1.275, so it runs from 0.15 to 2.4. The height must be
    // over 0.25 for the panel to have any size.
    const float panel = size.y - kPanelGap - kRoofThickness;
    const float panelAt = kPanelGap + panel * 0.5f;
    Object& back = part(s, "Back", Kind::Box, {kPanelThickness, panel, size.z}, {halfX - kPanelThickness * 0.5f, panelAt, 0}, kGlass);
    // Every part coloured kGlass in these builders also gets the see-through shader, to go with
    // the colour's alpha of 0.35.
    back.get<Shape>()->materialShaders = {Shape::kSeeThroughShader};
    Object& sides = s.createChild("Sides");
    // The side panels start at the back and leave the road side open. With a depth of 1.5 they are
    // 0.9 deep and run from x = 0.75 to -0.15.
    const float sideDepth = size.x * kSideShare;
    for (const float z : {-halfZ, halfZ}) {
        Object& side = part(sides, z < 0 ? "Rear" : "Front", Kind::Box, {sideDepth, panel, kPanelThickness},
                            {halfX - sideDepth * 0.5f, panelAt, z}, kGlass);
        side.get<Shape>()->materialShaders = {Shape::kSeeThroughShader};
    }
    Object& posts = s.createChild("Posts");
    int n = 0;
    // Numbers the posts road side first and rear before front: Post1 and Post2 stand at -x, Post3
    // and Post4 at the back.
    for (const float x : {-halfX, halfX})
        for (const float z : {-halfZ, halfZ})
            part(posts, "Post" + std::to_string(++n), Kind::Box, {kPostThickness, size.y, kPostThickness}, {x, size.y * 0.5f, z}, frame);
    Object& bench = s.createChild("Bench");
    // The seat is centred here and is kBenchDepth deep, which leaves half that depth, 0.2 m,
    // between it and the back of the shelter.
    bench.transform().setLocalPosition({halfX - kBenchDepth, 0, 0});
    const float benchLength = size.z * kBenchShare;
    part(bench, "Seat", Kind::Box, {kBenchDepth, kBenchThickness, benchLength}, {0, kBenchHeight, 0}, kBenchWood);
    for (const float z : {-benchLength * 0.4f, benchLength * 0.4f})
        part(bench, z < 0 ? "LegRear" : "LegFront", Kind::Box, {kBenchThickness, kBenchHeight, kBenchThickness},
             {0, kBenchHeight * 0.5f, z}, frame);
    // The stop's flag on its pole, at the front end by the kerb: a yellow
    // plate with a green band and a bus on it, facing the bus that comes.
    Object& flag = s.createChild("Flag");
    flag.transform().setLocalPosition({-halfX, 0, halfZ + kFlagAhead});
    part(flag, "Pole", Kind::Cylinder, {kPostThickness, kFlagHeight, kPostThickness}, {}, frame);
    // Set half a plate below the pole's top, so the upper edges meet: centre at 2.5, edge at 2.8.
    Object& plate = part(flag, "Plate", Kind::Box, {kFlagPlate, kFlagPlate, kPanelThickness},
                         {0, kFlagHeight - kFlagPlate * 0.5f, 0}, kFlagYellow);
    // The plate's parts are layered towards the coming bus, measured from the plate's centre. Its
    // own face is at -0.02, the band's at -0.04 and the bus's at -0.05, so none of these faces
    // coincide.
    const float front = -kPanelThickness;
    part(plate, "Band", Kind::Box, {kFlagPlate, kFlagPlate * 0.2f, kPanelThickness}, {0, kFlagPlate * 0.3f, front * 0.5f}, kFlagGreen);
    part(plate, "Bus", Kind::Box, kFlagBus, {0, -kFlagPlate * 0.1f, front}, kDark);
    // The wheels are centred on the lower edge of the bus, 0.12 m to either side of its middle.
    for (const float x : {-kFlagBus.x * 0.3f, kFlagBus.x * 0.3f}) {
        Object& wheel = part(plate, x < 0 ? "WheelLeft" : "WheelRight", Kind::Cylinder, {kFlagWheel, kPanelThickness, kFlagWheel},
                             {x, -kFlagPlate * 0.1f - kFlagBus.y * 0.5f, front}, kDark);
        wheel.transform().setLocalEuler({90, 0, 0});
    }
    return s;
}

Object& buildPumps(Object& parent, Vec3 body, Vec3 head, Color color) {
    Object& pumps = parent.createChild("Pumps");
    // Leaves the spare margin beyond both bodies. With bodies 0.8 long the island is 3.6: the
    // pumps stand at -1.1 and 1.1, the bodies end at 1.5 and the island at 1.8. Only the depth
    // allows for a head larger than the body.
    const float length = kPumpPitch + body.z + kIslandSpare * 2;
    const float depth = std::max(body.x, head.x) + kIslandSpare * 2;
    part(pumps, "Island", Kind::Box, {depth, kIslandHeight, length}, {0, kIslandHeight * 0.5f, 0}, kConcrete);
    const float road = -body.x * 0.5f;  // the bodies' faces towards the road
    for (int k = 0; k < 2; ++k) {
        Object& pump = pumps.createChild("Pump" + std::to_string(k + 1));
        // Raised to the top of the island, so the heights of the pump's own parts count from there
        // and not from the ground.
        pump.transform().setLocalPosition({0, kIslandHeight, (k == 0 ? -0.5f : 0.5f) * kPumpPitch});
        part(pump, "Body", Kind::Box, body, {0, body.y * 0.5f, 0}, color);
        part(pump, "Head", Kind::Box, head, {0, body.y + head.y * 0.5f, 0}, color);
        // Slightly larger than the body, so it stands out by 0.01 on each side instead of sharing
        // the body's faces.
        part(pump, "Band", Kind::Box, {body.x + 0.02f, kBandHeight, body.z + 0.02f}, {0, body.y * 0.3f, 0}, kWhite);
        part(pump, "Display", Kind::Box, kDisplay, {road - kDisplay.x * 0.5f, body.y * kDisplayShare, 0}, kScreenGreen);
        // The hose hangs from the head down to the nozzle in its holster.
        const float nozzleAt = body.y * 0.5f;
        // The hose spans from the middle of the head to the middle of the body. With a body of 1.6
        // and a head of 0.4 that is 1.8 down to 0.8, a length of 1.
        const float hoseTop = body.y + head.y * 0.5f;
        part(pump, "Hose", Kind::Cylinder, {kHoseThickness, hoseTop - nozzleAt, kHoseThickness},
             {road - kHoseThickness, nozzleAt, body.z * 0.35f}, kDark);
        part(pump, "Nozzle", Kind::Box, kNozzle, {road - kNozzle.x * 0.5f, nozzleAt, body.z * 0.35f}, kDark);
    }
    // A roof over the island on a post at its back.
    part(pumps, "CanopyPost", Kind::Box, {kCanopyPost, kCanopyHeight, kCanopyPost}, {depth * 0.5f, kCanopyHeight * 0.5f, 0}, kWhite);
    // The canopy's back edge lines up with the island's, where the post is centred, and the rest
    // reaches out over the road side. An island 1.2 deep puts it from x = 0.6 to -2.4. The extra 1
    // in length gives half a metre past each end.
    part(pumps, "Canopy", Kind::Box, {kCanopyDepth, kCanopyThickness, length + 1}, {depth * 0.5f - kCanopyDepth * 0.5f, kCanopyHeight, 0},
         color);
    return pumps;
}

Object& buildTollBooth(Object& parent, Vec3 size, Color color) {
    Object& booth = parent.createChild("Booth");
    part(booth, "Base", Kind::Box, {size.x + 0.4f, kBoothBase, size.z + 0.8f}, {0, kBoothBase * 0.5f, 0}, kConcrete);
    // The given height includes the base but not the roof. At 2.8 the cabin is 2.5 tall and its
    // top is at 2.8, where the roof begins.
    const float cabin = size.y - kBoothBase;
    part(booth, "Cabin", Kind::Box, size - Vec3{0, kBoothBase, 0}, {0, kBoothBase + cabin * 0.5f, 0}, color);
    // The pane sits against the outside of the cabin's road face. It runs from 1.4 to 2.3 above
    // the ground whatever the booth's height, so a booth lower than 2.3 would have it reach into
    // the roof.
    Object& window = part(booth, "Window", Kind::Box, {0.04f, kWindowBand, size.z * 0.8f},
                          {-size.x * 0.5f - 0.02f, kBoothBase + kWindowFrom + kWindowBand * 0.5f, 0}, kGlass);
    window.get<Shape>()->materialShaders = {Shape::kSeeThroughShader};
    part(booth, "Roof", Kind::Box, {size.x + kBoothRoofOverhang * 2, kBoothRoofThickness, size.z + kBoothRoofOverhang * 2},
         {0, size.y + kBoothRoofThickness * 0.5f, 0}, kWhite);
    // The board on the roof: yellow and black stripes facing the bus.
    Object& board = booth.createChild("Board");
    board.transform().setLocalPosition({0, size.y + kBoothRoofThickness + kBoardHeight * 0.5f, -size.z * 0.5f});
    // The stripes share the booth's full width. At a width of 2 each is 0.4 wide, with centres
    // from -0.8 to 0.8, and the odd count makes both outer stripes yellow.
    const float stripe = size.x / kBoardStripes;
    for (int k = 0; k < kBoardStripes; ++k)
        part(board, "Stripe" + std::to_string(k + 1), Kind::Box, {stripe, kBoardHeight, 0.05f},
             {-size.x * 0.5f + stripe * (static_cast<float>(k) + 0.5f), 0, 0}, k % 2 == 0 ? kFlagYellow : kDark);
    return booth;
}

}  // namespace busrun::scenes
