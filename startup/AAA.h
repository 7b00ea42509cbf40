#pragma once
// A splash timer: loads the menu (build index 1) 3 seconds of game time
// after it starts.

#include "platform/Reflect.h"

namespace busrun {

class AAA : public Behaviour<AAA> {
public:
    static constexpr const char* kClassName = "AAA";

    void Up();

    void start() override;

    static void describe(Describe<AAA>& d) { d.operation("Up", &AAA::Up); }
};

}  // namespace busrun
