// The words of the objects on screen and in the scenes: buttons, images,
// texts, the active flags, and the classes' fields and operations.

#include <ostream>

#include "app/ScenarioRunner.h"
#include "app/scenario/ObjectLookup.h"
#include "app/scenario/ScenarioWords.h"
#include "platform/Reflect.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenFaults.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Text.h"

namespace busrun::scenario {

using nlohmann::json;

namespace {

// Serves both "click" and "tap", told apart by the command word. The checks run from the path to
// the button, its active state and its pressable state, each with its own ScriptError, and "tap"
// adds a test that ends in a missed expectation instead.
void click(const Command& c) {
    const std::string& path = c.arg(0);
    Object& o = c.runner.resolve(path);
    auto* b = o.get<Button>();
    if (!b) throw ScriptError(path + " is not a button");
    // A button whose own flag is on still fails here when one of its parents is switched off.
    if (!o.activeInHierarchy()) throw ScriptError("button " + path + " is not active");
    if (!b->pressable()) throw ScriptError("button " + path + " is not interactable");
    // A tap is a player's click: it reaches only what a click at the
    // button's centre would reach on screen.
    if (c.w[0] == "tap" && !screenLayout(c.runtime()).clickable(o))
        throw ExpectationMissed("button " + path + " cannot be reached by a click: " + coveredBy(c.runtime(), o));
    b->press();
}

// Sets the object's own flag alone: after "show" an object under an inactive parent is active but
// not yet shown. Any command word but "show" hides, so a new row for this handler needs a look
// here.
void showOrHide(const Command& c) { c.runner.resolve(c.arg(0)).setActive(c.w[0] == "show"); }

void call(const Command& c) {
    const auto [info, opName] = member(c.arg(0));
    // Looks among the class's operations, not its fields, so naming a field here is an error.
    const OperationInfo* op = info->operation(opName);
    if (!op) throw ScriptError(info->name() + " has no operation " + opName);
    // A static operation runs without a component. For the others there must be a live one, and
    // the first in the runtime's list is taken if there are several.
    Component* target = op->isStatic ? nullptr : &liveComponent(c.runtime(), info->name());
    std::vector<std::string> args;
    // Starts at 1 because arg(0) is the Class.operation word. The rest are passed on as plain
    // words, and the callback below turns a path among them into its object.
    for (std::size_t i = 1; i < c.argCount(); ++i) args.push_back(c.arg(i));
    ScenarioRunner& runner = c.runner;
    const json result = op->call(target, args, [&runner](const std::string& p) { return &runner.resolve(p); });
    // A null result prints nothing, so an operation without a value leaves no line in the output.
    if (!result.is_null()) runner.out() << json{{"call", c.arg(0)}, {"value", result}}.dump() << '\n';
}

void set(const Command& c) {
    const FieldInfo& f = field(c.arg(0));
    // Comes before the search for a component, so a read-only field is reported as such even when
    // no component of its class is alive.
    if (!f.writable) throw ScriptError(c.arg(0) + " is read-only");
    Component* target = f.isStatic ? nullptr : &liveComponent(c.runtime(), member(c.arg(0)).first->name());
    ScenarioRunner& runner = c.runner;
    // All that follows the field's name is the value, which is why the table sets no upper limit
    // for "set". The callback finds the object when the value is a path, as in call().
    f.set(target, reflect::wordToJson(c.rest(1)), [&runner](const std::string& p) { return &runner.resolve(p); });
}

void fill(const Command& c) {
    auto* image = c.runner.resolve(c.arg(0)).get<Image>();
    if (!image) throw ScriptError(c.arg(0) + " has no image");
    // The amount is narrowed to float here, so reading it back as a double does not give exactly
    // the 0.8 a script wrote; the == of "expect" allows for that.
    image->setFillAmount(static_cast<float>(number(c.arg(1), "VALUE")));
}

// The object an expression's path names.
Object& at(ScenarioRunner& r, const std::string& path) { return r.resolve(path); }

json exists(ScenarioRunner& r, const std::string& path) {
    // A ScriptError from resolve() is read as "no". That includes a name borne by several objects,
    // which gives false although objects of that name exist. Exceptions of other types pass
    // through.
    try {
        r.resolve(path);
        return true;
    } catch (const ScriptError&) {
        return false;
    }
}

json activeChildren(ScenarioRunner& r, const std::string& path) {
    Object& o = at(r, path);
    json indices = json::array();
    // The indices are those that "#k" takes in a path. With three children whose flags are on, off
    // and on, the result is [0, 2].
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (o.child(i)->activeSelf()) indices.push_back(i);
    return indices;
}

json rotation(ScenarioRunner& r, const std::string& path) {
    Object& o = at(r, path);
    // Within (-180, 180], so that a bus tilted a hair either way compares
    // near 0.
    auto signedAngle = [](float a) { return a > 180 ? a - 360 : a; };
    // An angle of 359.5 becomes -0.5, while 180 stays 180. Without this, "~= [0, 90, 0]" would
    // miss a bus leaning by half a degree to the side that reads 359.5 by a whole turn.
    const Vec3 e = o.transform().eulerAngles();
    return reflect::toJson(Vec3{signedAngle(e.x), signedAngle(e.y), signedAngle(e.z)});
}

json text(ScenarioRunner& r, const std::string& path) {
    Object& o = at(r, path);
    // A Text on the object wins over a Button's label; the label answers for buttons that have no
    // Text of their own.
    if (auto* t = o.get<Text>()) return t->text;
    if (auto* b = o.get<Button>()) return b->label;
    throw ScriptError(path + " has no text");
}

json fillAmount(ScenarioRunner& r, const std::string& path) {
    Object& o = at(r, path);
    if (auto* img = o.get<Image>()) return img->fillAmount();
    throw ScriptError(path + " has no image");
}

json color(ScenarioRunner& r, const std::string& path) {
    Object& o = at(r, path);
    // The image is asked first, so on an object with both an image and a text the text's colour
    // cannot be read this way.
    if (auto* img = o.get<Image>()) return reflect::toJson(img->color);
    if (auto* t = o.get<Text>()) return reflect::toJson(t->color);
    throw ScriptError(path + " has no colour");
}

json screenFaultList(ScenarioRunner& r, const std::string&) {
    json lines = json::array();
    // With no faults the list stays empty, so "expect screen-faults == []" checks that the layout
    // has none, and a miss prints the faults found.
    for (const std::string& f : screenFaults(screenLayout(r.runtime()))) lines.push_back(f);
    return lines;
}

json clickables(ScenarioRunner& r, const std::string&) {
    json paths = json::array();
    // Gives whole paths, and "contains" on a list compares whole elements, so a script has to name
    // the full path and not just the button's name.
    for (const Object* o : screenLayout(r.runtime()).clickableButtons()) paths.push_back(o->path());
    return paths;
}

}  // namespace

const std::vector<CommandWord>& objectCommands() {
    // "click" and "tap" share a handler, as do "show" and "hide". The handlers tell them apart by
    // the first word, so renaming one of these rows means changing the test in its handler too.
    static const std::vector<CommandWord> table = {
        {"click", "click PATH", "press a button; an error if it is missing, inactive or not interactable", 1, 1,
         click},
        {"tap", "tap PATH",
         "press a button as a player does: besides what click checks, a miss (exit 1) unless a click at the button's "
         "centre reaches it on screen (clickable)",
         1, 1, click},
        {"call", "call Class.operation [ARG ...]",
         "run a public operation of the live component of that class (arguments: numbers, true/false, texts, object "
         "paths); a result is printed as {\"call\": ..., \"value\": ...}",
         1, kAnyCount, call},
        {"set", "set Class.field VALUE", "write a field (VALUE as JSON, or plain text)", 2, kAnyCount, set},
        {"fill", "fill PATH VALUE", "set an image's fill amount", 2, 2, fill},
        {"show", "show PATH", "switch an object's own active flag on (open a screen the menu would open)", 1, 1,
         showOrHide},
        {"hide", "hide PATH", "switch an object's own active flag off", 1, 1, showOrHide},
    };
    return table;
}

const std::vector<ExpressionWord>& objectExpressions() {
    // The flag before the handler is true where a PATH follows the word. "fill" stands in the
    // command table as well: there it sets the amount, here it reads it.
    static const std::vector<ExpressionWord> table = {
        {"exists", "exists PATH", "whether the path names an object", true, exists},
        {"active", "active PATH", "the object's own active flag", true,
         [](ScenarioRunner& r, const std::string& path) { return json(at(r, path).activeSelf()); }},
        {"shown", "shown PATH", "active with all its parents: state, not what the player sees", true,
         [](ScenarioRunner& r, const std::string& path) { return json(at(r, path).activeInHierarchy()); }},
        {"visible", "visible PATH",
         "a screen element: laid out, drawn, inside the window and at least half of it not covered by an opaque "
         "element drawn above it; a screen with elements under it when one of them is; a 3D object: an enabled camera "
         "draws it inside its view and no later full-window camera or opaque screen element covers it (headless the "
         "screens are laid out at 1280 x 720, in the window at its size)",
         true,
         [](ScenarioRunner& r, const std::string& path) { return json(seenOnScreen(r.runtime(), at(r, path))); }},
        {"clickable", "clickable PATH",
         "a click at the button's centre reaches it, through the window's own hit test; beneath an open popup nothing "
         "is clickable",
         true,
         [](ScenarioRunner& r, const std::string& path) {
             // The same test that "tap" makes before it presses, so the two agree as long as
             // nothing changes in between.
             return json(screenLayout(r.runtime()).clickable(at(r, path)));
         }},
        {"clickables", "clickables", "the paths of every clickable button", false, clickables},
        {"screen-faults", "screen-faults",
         "what is wrong with the screens as laid out now: each text that runs outside its panel, each two texts or "
         "buttons that overlap, each text or button half under a popup, one line each (headless at 1280 x 720, in the "
         "window at its size)",
         false, screenFaultList},
        {"active-children", "active-children PATH", "the indices of the children whose own flag is on", true,
         activeChildren},
        {"position", "position PATH", "the world position", true,
         [](ScenarioRunner& r, const std::string& path) {
             return reflect::toJson(at(r, path).transform().position());
         }},
        {"ground-position", "ground-position PATH", "world x and z: where an object stands on the map", true,
         [](ScenarioRunner& r, const std::string& path) {
             // Leaves out the height: an object at (3, 1.2, -8) gives [3, -8], so a bus bouncing
             // on its springs does not upset a check of its place.
             const Vec3 p = at(r, path).transform().position();
             return json::array({p.x, p.z});
         }},
        {"rotation", "rotation PATH", "world Euler degrees within (-180, 180]", true, rotation},
        {"text", "text PATH", "the text of a text or a button", true, text},
        {"fill", "fill PATH", "an image's fill amount", true, fillAmount},
        {"color", "color PATH", "the colour of an image or a text", true, color},
    };
    return table;
}

}  // namespace busrun::scenario
