#pragma once
// A loading picture that switches itself off 2.5 seconds of game time
// after it starts; it waits as long as game time is paused.

#include "platform/Reflect.h"

namespace busrun {

class Loadingads : public Behaviour<Loadingads> {
public:
    static constexpr const char* kClassName = "Loadingads";
    static constexpr double kOffAfterSeconds = 2.5;

    void start() override;
    void of();

    static void describe(Describe<Loadingads>& d) { d.operation("of", &Loadingads::of); }
};

}  // namespace busrun
