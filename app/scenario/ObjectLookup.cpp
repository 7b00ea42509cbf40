/*
 * Turns the paths and Class.member names of a script into live objects and values, and answers
 * what the player sees of an object. A path is split at its slashes; its first part is found by
 * tag, by class or by a unique name, and the rest is walked down child by child. Field reads look
 * up the class first and then a component, either the first live one or the one on the object
 * after "@". Questions of sight lay the screens out afresh on each call, so the answer fits the
 * present state.
 */
#include "app/scenario/ObjectLookup.h"

#include <algorithm>
#include <vector>

#include "app/scenario/ScriptText.h"
#include "platform/Reflect.h"
#include "platform/Runtime.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiRect.h"

namespace busrun::scenario {

namespace {

// The k of "name#k": -1 without a "#".
std::pair<std::string, long long> splitIndex(const std::string& s) {
    // The last "#" counts, so a name may hold one itself if an index follows: "A#B#2" is the name
    // "A#B" with index 2.
    const auto hash = s.rfind('#');
    if (hash == std::string::npos) return {s, -1};
    return {s.substr(0, hash), wholeNumber(s.substr(hash + 1), "the index after #")};
}

}  // namespace

// Goes depth first, a parent before its children, and makes no difference between active and
// inactive objects.
void eachObject(Object& o, const std::function<void(Object&)>& visit) {
    visit(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) eachObject(*o.child(i), visit);
}

namespace {

// The children named by parts[from...] under o ("#k" for the k-th).
Object& descend(Object* o, const std::vector<std::string>& parts, std::size_t from) {
    // The parts before "from" are resolved already. A path of one part skips the loop and gives
    // back the object passed in.
    for (std::size_t i = from; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        Object* next = nullptr;
        if (!part.empty() && part[0] == '#') {
            const long long k = wholeNumber(part.substr(1), "the child index");
            // Indices start at 0. A negative one must not reach the cast, which would make it a
            // huge number; it leaves next null and ends in the error below.
            if (k >= 0) next = o->child(static_cast<std::size_t>(k));
        } else {
            next = o->findChild(part);
        }
        // The message names the object reached so far, which shows the script's writer how much of
        // the path was right.
        if (!next) throw ScriptError("no child " + part + " under " + o->path());
        o = next;
    }
    return *o;
}

// The first object of a tag: or class: path.
Object& firstOfKind(Runtime& runtime, const std::string& head) {
    if (head.rfind("tag:", 0) == 0) {
        auto [tag, k] = splitIndex(head.substr(4));
        auto found = runtime.findAllWithTag(tag);
        // No index (-1) and "#0" both mean the first match. "tag:Coin#2" takes the third and needs
        // at least three active objects with that tag.
        const auto index = static_cast<std::size_t>(std::max(0LL, k));
        // The test for k below -1 is needed because the clamp above would turn "#-5" into the
        // first match.
        if (k < -1 || index >= found.size()) throw ScriptError("no active object tagged " + head.substr(4));
        return *found[index];
    }
    // resolvePath() passes nothing but "tag:" and "class:" heads, so what is left is a class; 6 is
    // the length of that prefix.
    auto [name, k] = splitIndex(head.substr(6));
    auto found = runtime.componentsOfClass(name);
    const auto index = static_cast<std::size_t>(std::max(0LL, k));
    if (k < -1 || index >= found.size()) throw ScriptError("no live component " + head.substr(6));
    return found[index]->object();
}

}  // namespace

Object& resolvePath(Runtime& runtime, const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Pushes a part before it tests for the end, so parts[0] exists even for an empty path.
    // "Menu/Panel/#1" gives "Menu", "Panel" and "#1".
    while (true) {
        const auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (parts[0].rfind("tag:", 0) == 0 || parts[0].rfind("class:", 0) == 0)
        return descend(&firstOfKind(runtime, parts[0]), parts, 1);
    // The first name must be unique among the loaded scenes.
    std::vector<Object*> matches;
    auto visit = [&](Object& o) {
        // An object waiting to be destroyed is passed over, so it neither answers to its name nor
        // makes the name of its replacement ambiguous. Inactive objects do count.
        if (o.name() == parts[0] && !o.destroyPending()) matches.push_back(&o);
    };
    for (Scene* s : runtime.loadedScenes())
        for (auto& r : s->roots()) eachObject(*r, visit);
    if (matches.empty()) throw ScriptError("no object named " + parts[0]);
    // Two matches are an error instead of a silent choice, as the script could otherwise act on
    // the wrong object. The search covers objects at any depth, not just the roots.
    if (matches.size() > 1) throw ScriptError("more than one object is named " + parts[0] + "; give a path");
    return descend(matches.front(), parts, 1);
}

Component& liveComponent(Runtime& runtime, const std::string& className) {
    auto all = runtime.componentsOfClass(className);
    if (all.empty()) throw ScriptError("no live " + className + " in the loaded scenes");
    return *all.front();
}

// Splits at the first dot and checks the class alone. Whether the member exists is left to the
// caller, since it may be a field or an operation.
std::pair<const ClassInfo*, std::string> member(const std::string& expr) {
    const auto dot = expr.find('.');
    if (dot == std::string::npos) throw ScriptError("expected Class.member, got " + expr);
    const std::string className = expr.substr(0, dot);
    const ClassInfo* info = ClassInfo::find(className);
    if (!info) throw ScriptError("no class " + className);
    return {info, expr.substr(dot + 1)};
}

const FieldInfo& field(const std::string& expr) {
    const auto [info, name] = member(expr);
    const FieldInfo* f = info->field(name);
    if (!f) throw ScriptError(info->name() + " has no field " + name);
    return *f;
}

nlohmann::json classMember(Runtime& runtime, const std::string& expr) {
    // "Class.field@PATH" names the component on that object.
    const auto at = expr.find('@');
    // Without an "@" the position is npos, and substr() then yields the whole text.
    const std::string name = expr.substr(0, at);
    const FieldInfo& f = field(name);
    // A static field belongs to no component, so it is read without one, and a path after "@" is
    // not even resolved.
    if (f.isStatic) return f.get(nullptr);
    const std::string className = member(name).first->name();
    if (at == std::string::npos) return f.get(&liveComponent(runtime, className));
    Object& o = resolvePath(runtime, expr.substr(at + 1));
    // The class name must be equal to the component's own, and the first such component on the
    // object is read.
    for (auto& c : o.components())
        if (c->className() == className) return f.get(c.get());
    throw ScriptError(o.path() + " has no " + className);
}

ScreenLayout screenLayout(Runtime& runtime) {
    const Device& d = runtime.device();
    return ScreenLayout(runtime, static_cast<float>(d.viewWidth), static_cast<float>(d.viewHeight));
}

bool seenOnScreen(Runtime& runtime, const Object& o) {
    const ScreenLayout layout = screenLayout(runtime);
    // Climbs from each laid-out element through its parents, so a plain container counts as part
    // of the screen as soon as one element lies beneath it.
    const bool onScreenModel = std::any_of(layout.elements().begin(), layout.elements().end(), [&](const ScreenElement& e) {
        for (const Object* p = e.object; p; p = p->parent())
            if (p == &o) return true;
        return false;
    });
    // An object with a UiRect is judged by the layout even when it has no element there. Otherwise
    // a screen part that is not laid out would be tested as a thing of the 3D world.
    if (onScreenModel || o.get<UiRect>()) return layout.visible(o);
    return visibleInWorld(runtime, layout, o);
}

std::string coveredBy(Runtime& runtime, const Object& o) {
    const ScreenLayout layout = screenLayout(runtime);
    const ScreenElement* e = layout.find(o);
    if (!e) return "it is not on screen";
    // Asks at the centre of the element's rectangle who takes the click; a negative index means no
    // one does, so it is tested before it is used on the element list.
    const int top = layout.topmostTarget(e->rect.centerX(), e->rect.centerY());
    if (top < 0) return "nothing takes a click there (a popup is up, or it is off the window)";
    return "the click goes to " + layout.elements()[static_cast<std::size_t>(top)].object->path();
}

}  // namespace busrun::scenario
