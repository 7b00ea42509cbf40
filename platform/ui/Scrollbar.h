#pragma once
// A scroll bar: the position of its handle from 0 to 1 and the handle's
// share of the track.

#include <algorithm>
#include <functional>

#include "platform/Reflect.h"

namespace busrun {

class Scrollbar : public Behaviour<Scrollbar> {
public:
    static constexpr const char* kClassName = "Scrollbar";
    float size = 0.2f;
    std::function<void(float)> onValueChanged;
    // The pointer is dragging it this frame (set by the screens).
    bool held = false;

    float value() const { return value_; }
    void setValue(float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        if (v == value_) return;
        value_ = v;
        if (onValueChanged) onValueChanged(v);
    }

    static void describe(Describe<Scrollbar>& d) {
        d.field("size", &Scrollbar::size).field("held", &Scrollbar::held).property("value", &Scrollbar::value).operation("setValue", &Scrollbar::setValue);
    }

private:
    float value_ = 0;
};

}  // namespace busrun
