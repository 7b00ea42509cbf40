#pragma once
// Stands in for an open-and-close animation: shows its target while a bool
// parameter of the animator on its object is set, hides it otherwise.

#include <string>

#include "platform/Animator.h"
#include "platform/Reflect.h"

namespace busrun {

class AnimatorVisibility : public Behaviour<AnimatorVisibility> {
public:
    static constexpr const char* kClassName = "AnimatorVisibility";
    Ref<Object> target;
    std::string parameter;

    void lateUpdate() override {
        const auto* animator = object().get<Animator>();
        if (target && animator) target->setActive(animator->getBool(parameter));
    }

    static void describe(Describe<AnimatorVisibility>& d) {
        d.field("target", &AnimatorVisibility::target).field("parameter", &AnimatorVisibility::parameter);
    }
};

}  // namespace busrun
