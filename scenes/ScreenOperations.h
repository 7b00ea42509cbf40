#pragma once
// What the buttons of a screen file do, by the operation names the file
// gives them: each name binds its button to a handler of the builder's.

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace busrun {

class Button;
class Component;
class Object;

namespace scenes {

class ScreenOperations {
public:
    // Binds the button to what the name does, with the file's fixed words.
    using Handler = std::function<void(Button&, const std::vector<std::string>& args)>;

    ScreenOperations& on(const std::string& name, Handler handler);
    // Each name runs target's public operation of the same name.
    ScreenOperations& forward(Component& target, std::initializer_list<const char*> names);
    // The name runs target's public operation `operation`.
    ScreenOperations& forwardAs(const std::string& name, Component& target, const std::string& operation);

    // The name closes the screen the button sits on (its parent).
    ScreenOperations& closing(const std::string& name);
    // The name opens (shows) that screen.
    ScreenOperations& opening(const std::string& name, Object& screen);

    // nullptr when the name does nothing here.
    const Handler* find(const std::string& name) const;
    std::set<std::string> names() const;

private:
    std::map<std::string, Handler> handlers_;
};

}  // namespace scenes
}  // namespace busrun
