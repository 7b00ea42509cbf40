/*
 * Feeds the bus and the menus from keyboard, mouse, gamepad and on-screen controls along two
 * paths. handle() takes single events and turns them into one-off presses: the back key, the
 * dashboard buttons and the camera button. apply() polls what is held at that moment and replaces
 * the player bus's whole VehicleInput, so letting go of a control needs no event of its own. Both
 * use pad_, the one gamepad open at a time, which handle() opens and closes as devices come and
 * go.
 */
#include "frontend/InputMapper.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Scrollbar.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun {

namespace {

constexpr float kStickDeadZone = 0.12f;
constexpr float kAxisMax = 32767.0f;

// Null when nothing carries the player tag or the tagged object has no VehicleController; apply()
// then does nothing for that frame.
VehicleController* driven(Runtime& runtime) {
    Object* bus = runtime.findWithTag(tags::Player);
    return bus ? bus->get<VehicleController>() : nullptr;
}

// A key stands for a tap on its button, so it reaches only what a tap
// would: nothing under a pause screen or a popup.
bool reachable(Runtime& runtime, const Object& o) {
    // The layout is built afresh from the current view size on each call, so a resize or a newly
    // opened popup counts at once.
    const Device& d = runtime.device();
    return ScreenLayout(runtime, static_cast<float>(d.viewWidth), static_cast<float>(d.viewHeight)).clickable(o);
}

// Presses the first button of the type that is active and reachable, then stops: with several of
// one type, a second press could undo the first.
void pressDashboard(Runtime& runtime, DashboardButton::Type type) {
    for (DashboardButton* b : DashboardButton::ofType(runtime, type))
        if (b->isActiveAndEnabled() && reachable(runtime, b->object())) {
            b->press();
            return;
        }
}

// The camera button of the driving screen that is showing, as a tap on it.
void pressCamera(Runtime& runtime) {
    // A button whose press() returns false does not end the search; the next name still gets its
    // turn.
    for (const char* name : {controls::CameraButton, controls::CameraButtonInCab})
        if (Object* o = runtime.find(name); o && reachable(runtime, *o))
            if (auto* b = o->get<Button>(); b && b->press()) return;
}

// Scales a raw axis value to -1..1, with small readings taken as rest. A raw 3000 gives 0.09 and
// reads 0; 4000 gives 0.122 and passes unchanged, so the output steps from 0 straight to about
// 0.12. The clamp matters for -32768, which would otherwise land just below -1.
float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    if (!pad) return 0;
    const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / kAxisMax;
    return std::fabs(v) < kStickDeadZone ? 0 : std::clamp(v, -1.0f, 1.0f);
}

bool heldOnScreen(Runtime& runtime, const char* name) {
    Object* o = runtime.find(name);
    const Button* b = o ? o->get<Button>() : nullptr;
    return b && b->held;
}

// The on-screen steering wheel: its bar's middle is straight ahead; let go,
// it springs back.
std::optional<float> wheelSteer(Runtime& runtime) {
    constexpr float kSpringPerFrame = 0.08f;
    Object* o = runtime.find(controls::SteeringWheel);
    Scrollbar* bar = o ? o->get<Scrollbar>() : nullptr;
    if (!bar) return std::nullopt;
    // The spring moves one step per call, so this must run once per frame. A bar let go at 1.0
    // goes to 0.92, 0.84 and so on, and reaches 0.5 on the seventh call; max and min stop it from
    // overshooting the middle.
    if (!bar->held) {
        const float v = bar->value();
        bar->setValue(v > 0.5f ? std::max(0.5f, v - kSpringPerFrame) : std::min(0.5f, v + kSpringPerFrame));
    }
    // Maps the bar's 0..1 to -1..1: 0.75 steers 0.5 to the right.
    return (bar->value() - 0.5f) * 2;
}

}  // namespace

InputMapper::InputMapper() {
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) openPad(i);
}

InputMapper::~InputMapper() {
    if (pad_) SDL_GameControllerClose(pad_);
}

void InputMapper::openPad(int index) {
    // A pad that is already open is kept, so a second one plugged in is ignored.
    if (pad_ || !SDL_IsGameController(index)) return;
    pad_ = SDL_GameControllerOpen(index);
}

void InputMapper::pressKey(SDL_Keycode key, Runtime& runtime) {
    switch (key) {
        case SDLK_ESCAPE: runtime.input().pressBack(); break;
        case SDLK_e: pressDashboard(runtime, DashboardButton::Type::Start); break;
        case SDLK_r: pressDashboard(runtime, DashboardButton::Type::Gear); break;
        case SDLK_c: pressCamera(runtime); break;
        default: break;
    }
}

bool InputMapper::handle(const SDL_Event& e, Runtime& runtime) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is swallowed, or holding E or R would press the button over and over.
            if (e.key.repeat) return true;
            pressKey(e.key.keysym.sym, runtime);
            return true;
        // SDL gives a device index in the added event but a joystick instance id in the removed
        // one, hence the different handling of the same field.
        case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && SDL_GameControllerGetJoystick(pad_) &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_BACK: runtime.input().pressBack(); break;
                case SDL_CONTROLLER_BUTTON_A: pressDashboard(runtime, DashboardButton::Type::Start); break;
                case SDL_CONTROLLER_BUTTON_B: pressDashboard(runtime, DashboardButton::Type::Gear); break;
                case SDL_CONTROLLER_BUTTON_Y: pressCamera(runtime); break;
                default: break;
            }
            return true;
        default: return false;
    }
}

void InputMapper::apply(Runtime& runtime, int windowWidth) {
    VehicleController* bus = driven(runtime);
    if (!bus) return;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const auto held = [&](SDL_Scancode a, SDL_Scancode b) { return keys[a] || keys[b]; };
    // Starts from a fresh VehicleInput, so nothing carries over from the last frame. Sources are
    // then laid over one another: keys first, then on-screen buttons, then the wheel and the
    // stick, which steer only while the steering is still 0.
    VehicleInput in;
    in.throttle = held(SDL_SCANCODE_UP, SDL_SCANCODE_W) ? 1.0f : 0.0f;
    in.brake = held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S) || keys[SDL_SCANCODE_SPACE] ? 1.0f : 0.0f;
    // Left and right held together cancel out to 0.
    in.steer = (held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) ? 1.0f : 0.0f) - (held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A) ? 1.0f : 0.0f);
    in.horn = keys[SDL_SCANCODE_H] != 0;
    // The on-screen pedals (every mode), arrows (buttons mode) and wheel
    // (wheel mode).
    const bool onPedal = heldOnScreen(runtime, controls::PedalAccelerate) || heldOnScreen(runtime, controls::PedalBrake);
    if (heldOnScreen(runtime, controls::PedalAccelerate)) in.throttle = 1;
    if (heldOnScreen(runtime, controls::PedalBrake)) in.brake = 1;
    if (heldOnScreen(runtime, controls::SteerLeft)) in.steer = -1;
    if (heldOnScreen(runtime, controls::SteerRight)) in.steer = 1;
    if (auto wheel = wheelSteer(runtime); wheel && in.steer == 0) in.steer = *wheel;
    if (pad_) {
        // The stronger of key and trigger wins, so a resting trigger does not cancel a held key.
        in.throttle = std::max(in.throttle, axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        in.brake = std::max(in.brake, axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        if (in.steer == 0) in.steer = axis(pad_, SDL_CONTROLLER_AXIS_LEFTX);
        in.horn = in.horn || SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_X);
        in.tilt = axis(pad_, SDL_CONTROLLER_AXIS_LEFTX);
    } else if (windowWidth > 0 && !onPedal) {
        // A mouse holding a pedal is the thumb on it, not the tilt: the
        // tilt then reads level, so the bus can be driven straight.
        int x = 0;
        SDL_GetMouseState(&x, nullptr);
        // The window's left edge is -1 and its middle 0: in a window 1280 wide, x = 960 gives 0.5.
        in.tilt = std::clamp(2.0f * static_cast<float>(x) / static_cast<float>(windowWidth) - 1.0f, -1.0f, 1.0f);
    }
    bus->input = in;
}

}  // namespace busrun
