#pragma once
// Marks a popup: while it is up, it is drawn above every other screen
// element, whatever its place in the tree, everything beneath it is dimmed
// and only its own elements take clicks.

#include "platform/Reflect.h"

namespace busrun {

class Modal : public Behaviour<Modal> {
public:
    static constexpr const char* kClassName = "Modal";
    // How dark the veil over the screens beneath is, 0 to 1.
    float dim = 0.55f;

    static void describe(Describe<Modal>& d) { d.field("dim", &Modal::dim); }
};

}  // namespace busrun
