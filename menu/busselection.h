#pragma once
// Paints the bus of a level in the colour the store shows for the chosen
// bus.

#include <vector>

#include "platform/Reflect.h"
#include "platform/Shape.h"

namespace busrun {

class busselection : public Behaviour<busselection> {
public:
    static constexpr const char* kClassName = "busselection";

    // The paint of each bus, by store index.
    std::vector<Color> Colors;
    Ref<Shape> Body;

    void start() override;

    static void describe(Describe<busselection>& d) {
        d.field("Colors", &busselection::Colors).field("Body", &busselection::Body);
    }
};

}  // namespace busrun
