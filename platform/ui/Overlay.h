#pragma once
// Marks a notice that stays on top: it and everything under it is drawn
// above every other screen element, popups included, is never dimmed by a
// popup's veil and takes no clicks.

#include "platform/Reflect.h"

namespace busrun {

class Overlay : public Behaviour<Overlay> {
public:
    static constexpr const char* kClassName = "Overlay";

    static void describe(Describe<Overlay>&) {}
};

}  // namespace busrun
