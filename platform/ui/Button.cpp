#include "platform/ui/Button.h"

namespace busrun {

void Button::bind(Component& target, const std::string& operation, std::vector<std::string> args) {
    const OperationInfo* op = target.info().operation(operation);
    if (!op) throw std::logic_error(target.className() + " has no operation " + operation + " to bind");
    Ref<Component> ref(target);
    onClick_.push_back([ref, op, args = std::move(args)] {
        // A bound target that went away is skipped, as a press on a broken
        // binding would be.
        if (Component* c = ref.get()) op->call(c, args, [](const std::string& p) -> Object* {
            throw ReflectError("button bindings take no object paths: " + p);
        });
    });
}

bool Button::pressable() const { return interactable && isActiveAndEnabled(); }

bool Button::press() {
    if (!pressable()) return false;
    if (AudioSource* click = clickSound.get()) click->play();
    // A binding may replace the bindings (or leave the scene): run a copy.
    const auto calls = onClick_;
    for (const auto& call : calls) call();
    return true;
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Button)
