#pragma once
// A drop-down list: options by text and the index of the chosen one.

#include <functional>
#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace busrun {

class Dropdown : public Behaviour<Dropdown> {
public:
    static constexpr const char* kClassName = "Dropdown";
    std::vector<std::string> options;
    std::function<void(int)> onValueChanged;

    int value() const { return value_; }
    // Chooses an option; out-of-range choices are ignored.
    void setValue(int v) {
        if (v < 0 || v >= static_cast<int>(options.size()) || v == value_) return;
        value_ = v;
        if (onValueChanged) onValueChanged(v);
    }

    static void describe(Describe<Dropdown>& d) {
        d.field("options", &Dropdown::options).property("value", &Dropdown::value).operation("setValue", &Dropdown::setValue);
    }

private:
    int value_ = 0;
};

}  // namespace busrun
