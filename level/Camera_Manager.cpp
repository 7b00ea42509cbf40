/*
 * Cycles the bus's cameras by one shared index, camera_NO, which names the slot to show next.
 * start() resets it and schedules the main camera into slot 0. switch_camera() then enables one
 * slot, advances the index, and passes the slot just shown on to the glass and the vehicle camera.
 */
#include "level/Camera_Manager.h"

#include "platform/Runtime.h"
#include "platform/Shape.h"
#include "platform/vehicle/VehicleCamera.h"
#include "state/GameNames.h"

namespace busrun {

namespace {
constexpr double kMainCameraDelay = 0.3;
constexpr int kInCabCamera = 1;
}  // namespace

void Camera_Manager::start() {
    PlayerG = Ref<Object>(runtime().findWithTag(names::GlassTag));
    // The index is static and outlives the component, so it is reset here; slot 0 is for the main
    // camera, so the first press goes to slot 1 if there is one.
    camera_NO = 1;
    invoke("takeMainCamera", kMainCameraDelay);
}

void Camera_Manager::takeMainCamera() {
    Object* main = runtime().findWithTag(tags::MainCamera);
    Camera* camera = main ? main->get<Camera>() : nullptr;
    if (player_Cameras.empty()) player_Cameras.emplace_back();
    player_Cameras[0] = Ref<Camera>(camera);
}

void Camera_Manager::switch_camera() {
    const int count = static_cast<int>(player_Cameras.size());
    // With three cameras the index reaches 3 after slot 2 is shown, and wraps to 0 here on the
    // next press.
    if (camera_NO < 0 || camera_NO >= count) camera_NO = 0;
    if (count == 0) return;
    const int shown = camera_NO;
    for (int i = 0; i < count; ++i)
        if (Camera* c = player_Cameras[static_cast<std::size_t>(i)].get()) c->setEnabled(i == shown);
    ++camera_NO;
    applyGlass(shown);
    showViewOf(shown);
}

// The vehicle camera takes the view on show: its wheel mode is the in-cab
// view (the in-cab picture follows it), the third-person mode any other.
void Camera_Manager::showViewOf(int shownCamera) const {
    if (auto* rig = runtime().findComponent<VehicleCamera>())
        rig->setMode(shownCamera == kInCabCamera ? VehicleCamera::Mode::Wheel : VehicleCamera::Mode::ThirdPerson);
}

void Camera_Manager::applyGlass(int shownCamera) const {
    Shape* glass = PlayerG ? PlayerG->get<Shape>() : nullptr;
    if (!glass) return;
    // Which material is the glass depends on the bus model.
    const VehicleCamera* rig = runtime().findComponent<VehicleCamera>();
    const Object* bus = rig ? rig->target.get() : nullptr;
    const std::string name = bus ? bus->name() : std::string();
    std::size_t slot = 0;
    if (name == "bus2") slot = 1;
    else if (name == "bus1") slot = 2;
    else return;
    // New slots default to solid: for bus1 an empty list grows to three entries before slot 2 is
    // written.
    if (glass->materialShaders.size() <= slot) glass->materialShaders.resize(slot + 1, Shape::kSolidShader);
    glass->materialShaders[slot] = shownCamera == kInCabCamera ? Shape::kSeeThroughShader : Shape::kSolidShader;
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Camera_Manager)
