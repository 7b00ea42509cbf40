#pragma once
// A button: when pressed while interactable, plays its click (when it has
// one) and runs the operations bound to it, in the order they were bound.

#include <functional>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Reflect.h"

namespace busrun {

class Button : public Behaviour<Button> {
public:
    static constexpr const char* kClassName = "Button";
    bool interactable = true;
    std::string label;
    // The pointer holds it down this frame (set by the screens): on-screen
    // pedals act while held rather than on a click.
    bool held = false;
    // Played on every press; kept apart from the button, so that the click
    // rings on when the press closes the button's screen.
    Ref<AudioSource> clickSound;

    void bind(std::function<void()> call) { onClick_.push_back(std::move(call)); }
    // Binds the public operation of that name on target, with fixed
    // arguments written as script words.
    void bind(Component& target, const std::string& operation, std::vector<std::string> args = {});
    void clearBindings() { onClick_.clear(); }

    // Runs the bindings; false (and nothing runs) when the button cannot be
    // pressed: inactive, disabled or not interactable.
    bool press();
    bool pressable() const;

    static void describe(Describe<Button>& d) {
        d.field("interactable", &Button::interactable).field("label", &Button::label).field("held", &Button::held)
         .field("clickSound", &Button::clickSound)
         .operation("press", &Button::press);
    }

private:
    std::vector<std::function<void()>> onClick_;
};

}  // namespace busrun
