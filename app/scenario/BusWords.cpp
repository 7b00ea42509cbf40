// The words of the player's bus: driving it, the autopilot, putting it
// somewhere, and its speed and gear.

#include <algorithm>
#include <cmath>

#include "app/ScenarioRunner.h"
#include "app/scenario/ScenarioWords.h"
#include "level/Autopilot.h"
#include "platform/Runtime.h"
#include "platform/Tags.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun::scenario {

using nlohmann::json;

namespace {

// The limit holds in both directions. The help text of "launch" repeats the number, so the two
// have to change together.
constexpr double kMaxLaunchKmh = 1000;
// Divides km/h into the metres per second that the body takes: 36 km/h is 10 m/s.
constexpr double kKmhPerMetrePerSecond = 3.6;
constexpr const char* kNoBus = "there is no bus (no active object tagged Player)";

void drive(const Command& c) {
    // Starts from what is held already, so unnamed inputs carry over: after "drive throttle=1",
    // the line "drive steer=0.5" still holds full throttle. With nothing held it starts from a
    // default VehicleInput.
    VehicleInput in = c.runner.heldInput().value_or(VehicleInput{});
    for (std::size_t i = 0; i < c.argCount(); ++i) {
        const std::string& w = c.arg(i);
        const auto eq = w.find('=');
        if (eq == std::string::npos) throw ScriptError("drive wants NAME=VALUE words, got " + w);
        const std::string name = w.substr(0, eq);
        const double v = number(w.substr(eq + 1), name.c_str());
        // Values out of range are clamped without an error: throttle=3 becomes 1 and steer=-2
        // becomes -1. Steer and tilt run from -1 to 1, the pedals from 0 to 1, and for handbrake
        // and horn any number but 0 means on.
        if (name == "throttle") in.throttle = static_cast<float>(std::clamp(v, 0.0, 1.0));
        else if (name == "brake") in.brake = static_cast<float>(std::clamp(v, 0.0, 1.0));
        else if (name == "steer") in.steer = static_cast<float>(std::clamp(v, -1.0, 1.0));
        else if (name == "tilt") in.tilt = static_cast<float>(std::clamp(v, -1.0, 1.0));
        else if (name == "handbrake") in.handbrake = v != 0;
        else if (name == "horn") in.horn = v != 0;
        else throw ScriptError("drive knows throttle, brake, steer, tilt, handbrake and horn, not " + name);
    }
    // Reached after the whole line has been read, so one bad word throws before any input of that
    // line takes effect.
    c.runner.holdInput(in);
    // The bus there is now gets the input at once. Without a bus the input is still held by the
    // runner, and that is no error.
    if (VehicleController* bus = c.runner.playerBus()) bus->input = in;
}

void autopilot(const Command& c) {
    const std::string& onOff = c.arg(0);
    if (onOff != "on" && onOff != "off") throw ScriptError("autopilot wants on or off, got " + onOff);
    auto pilots = c.runtime().componentsOfClass(Autopilot::kClassName);
    Autopilot* pilot = pilots.empty() ? nullptr : static_cast<Autopilot*>(pilots.front());
    if (!pilot) {
        // With no autopilot there is nothing to switch off. Returning here also leaves the inputs
        // held by "drive" in place, unlike switching off an existing one, which lets them go.
        if (onOff == "off") return;
        Object* bus = c.runtime().findWithTag(tags::Player);
        if (!bus) throw ScriptError(kNoBus);
        // The component is added on the first "autopilot on"; later calls find it through
        // componentsOfClass() and do not add a second.
        pilot = &bus->add<Autopilot>();
    }
    // The autopilot works the pedals itself: what "drive" held is let go.
    c.runner.holdInput(std::nullopt);
    pilot->setOn(onOff == "on");
}

void teleport(const Command& c) {
    Object* bus = c.runtime().findWithTag(tags::Player);
    if (!bus) throw ScriptError(kNoBus);
    // Resolved before anything moves: a path that names no object throws while the bus is still
    // where it was.
    const Object& to = c.runner.resolve(c.arg(0));
    const Vec3 heading = to.transform().eulerAngles();
    // Keeps the turn about the vertical axis and drops pitch and roll: a target at (10, 90, 5)
    // degrees puts the bus at (0, 90, 0).
    const Quat upright = Quat::euler({0, heading.y, 0});
    // A bus with a Rigidbody is moved through it, and both velocities are zeroed, or it would
    // carry its old speed and spin to the new place. Without a body there is no speed to clear,
    // and the transform is set directly.
    if (auto* body = bus->get<Rigidbody>()) {
        body->teleport(to.transform().position(), upright);
        body->setVelocity({});
        body->setAngularVelocity({});
    } else {
        bus->transform().setPosition(to.transform().position());
        bus->transform().setRotation(upright);
    }
}

void launch(const Command& c) {
    Object* bus = c.runtime().findWithTag(tags::Player);
    auto* body = bus ? bus->get<Rigidbody>() : nullptr;
    if (!body) throw ScriptError(kNoBus);
    const double kmh = number(c.arg(0), "KMH");
    // The size is tested without its sign, so a negative speed is allowed and sends the bus
    // backwards.
    if (std::fabs(kmh) > kMaxLaunchKmh)
        throw ScriptError("KMH must be within ±" + std::to_string(static_cast<int>(kMaxLaunchKmh)) + ", got " + c.arg(0));
    // Replaces the whole velocity, so any sideways or falling motion is gone, while the spin is
    // left alone. "launch 90" gives 25 m/s along the bus's forward axis, "launch -18" gives 5 m/s
    // the other way.
    body->setVelocity(bus->transform().forward() * static_cast<float>(kmh / kKmhPerMetrePerSecond));
}

}  // namespace

const std::vector<CommandWord>& busCommands() {
    // "drive" accepts zero arguments: alone it holds again what was held, or the default inputs
    // when nothing was.
    static const std::vector<CommandWord> table = {
        {"drive", "drive throttle=T brake=B steer=S [tilt=X handbrake=0/1 horn=0/1]",
         "hold these driving inputs on the bus until changed (unnamed inputs keep their last value)", 0, kAnyCount, drive},
        {"autopilot", "autopilot on|off",
         "let the autopilot drive the bus along the level's route (it lets go of what drive held)", 1, 1, autopilot},
        {"teleport", "teleport PATH", "put the bus, at rest and upright, on the object's position and heading", 1, 1,
         teleport},
        {"launch", "launch KMH", "set the bus moving along its heading at that speed, now (within ±1000 km/h)", 1, 1,
         launch},
    };
    return table;
}

const std::vector<ExpressionWord>& busExpressions() {
    static const std::vector<ExpressionWord> table = {
        {"speed", "speed", "the bus's speed, km/h (null without a bus)", false,
         [](ScenarioRunner& r, const std::string&) {
             // Null stands for a missing bus. The ordering comparisons are false for null, so
             // "expect speed > 10" without a bus is a missed expectation and not a script error.
             const VehicleController* bus = r.playerBus();
             return bus ? json(bus->speedKmh()) : json();
         }},
        {"gear", "gear", "the bus's gear: -1 reverse, 0 first, ... (null without a bus)", false,
         [](ScenarioRunner& r, const std::string&) {
             const VehicleController* bus = r.playerBus();
             return bus ? json(bus->currentGear()) : json();
         }},
    };
    return table;
}

}  // namespace busrun::scenario
