#pragma once
// Keeps its object shown exactly while another object is shown: a group of
// on-screen controls that belongs with another control of the same mode.

#include "platform/Reflect.h"

namespace busrun {

class ActiveMirror : public Behaviour<ActiveMirror> {
public:
    static constexpr const char* kClassName = "ActiveMirror";
    Ref<Object> source;
    Ref<Object> target;

    void lateUpdate() override {
        if (source && target) target->setActive(source->activeSelf());
    }

    static void describe(Describe<ActiveMirror>& d) {
        d.field("source", &ActiveMirror::source).field("target", &ActiveMirror::target);
    }
};

}  // namespace busrun
