#pragma once
// What a script's paths and "Class.member" names stand for in the loaded
// scenes, and what the player sees of an object.

#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace busrun {

class ClassInfo;
class Component;
struct FieldInfo;
class Object;
class Runtime;
class ScreenLayout;

namespace scenario {

// The object a path names; throws ScriptError when it names none.
Object& resolvePath(Runtime& runtime, const std::string& path);

// The first live component of the class; throws ScriptError for none.
Component& liveComponent(Runtime& runtime, const std::string& className);
// "Class.member": the class and the member's name.
std::pair<const ClassInfo*, std::string> member(const std::string& expr);
const FieldInfo& field(const std::string& expr);
// "Class.field" or "Class.field@PATH": the field's value now.
nlohmann::json classMember(Runtime& runtime, const std::string& expr);

// The screens laid out as the window shows them.
ScreenLayout screenLayout(Runtime& runtime);
// A screen element by the screen's layout, anything else as a thing of the
// 3D picture.
bool seenOnScreen(Runtime& runtime, const Object& o);
// What a click at the button's centre reaches instead, for the message.
std::string coveredBy(Runtime& runtime, const Object& o);

// Every object of the loaded scenes, their children after them.
void eachObject(Object& o, const std::function<void(Object&)>& visit);

}  // namespace scenario
}  // namespace busrun
