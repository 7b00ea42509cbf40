/*
 * Keeps a table from operation names to handlers that equip a button. A builder fills it with
 * chained calls, which all end in on(); ScreenLoader::bind() then fetches the handlers with find()
 * and runs them. A handler thus runs when a button is bound, not when it is pressed.
 */
#include "scenes/ScreenOperations.h"

#include <stdexcept>

#include "platform/Object.h"
#include "platform/ui/Button.h"

namespace busrun::scenes {

ScreenOperations& ScreenOperations::on(const std::string& name, Handler handler) {
    if (!handlers_.emplace(name, std::move(handler)).second) throw std::logic_error("screen operation '" + name + "' given twice");
    return *this;
}

ScreenOperations& ScreenOperations::forward(Component& target, std::initializer_list<const char*> names) {
    for (const char* name : names) forwardAs(name, target, name);
    return *this;
}

// The handler holds target by reference, so target must still exist when ScreenLoader::bind() runs
// it.
ScreenOperations& ScreenOperations::forwardAs(const std::string& name, Component& target, const std::string& operation) {
    return on(name, [&target, operation](Button& b, const std::vector<std::string>& args) { b.bind(target, operation, args); });
}

ScreenOperations& ScreenOperations::closing(const std::string& name) {
    return on(name, [](Button& b, const std::vector<std::string>&) {
        // The parent is looked up when the button is bound; through the Ref, a press after that
        // screen is gone does nothing.
        Ref<Object> screen(*b.object().parent());
        b.bind([screen] { if (screen) screen->setActive(false); });
    });
}

ScreenOperations& ScreenOperations::opening(const std::string& name, Object& screen) {
    Ref<Object> ref(screen);
    return on(name, [ref](Button& b, const std::vector<std::string>&) {
        b.bind([ref] { if (ref) ref->setActive(true); });
    });
}

const ScreenOperations::Handler* ScreenOperations::find(const std::string& name) const {
    const auto found = handlers_.find(name);
    return found == handlers_.end() ? nullptr : &found->second;
}

std::set<std::string> ScreenOperations::names() const {
    std::set<std::string> out;
    for (const auto& [name, handler] : handlers_) out.insert(name);
    return out;
}

}  // namespace busrun::scenes
