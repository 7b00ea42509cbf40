#pragma once
// Marks an object that may live only in the menu: anywhere else it destroys
// itself on its first frame.

#include "platform/Reflect.h"

namespace busrun {

class DestroyCustom : public Behaviour<DestroyCustom> {
public:
    static constexpr const char* kClassName = "DestroyCustom";

    void update() override;

    static void describe(Describe<DestroyCustom>&) {}
};

}  // namespace busrun
