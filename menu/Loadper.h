#pragma once
// A made-up loading percentage on a loading screen: it climbs by 15 to 29
// every real second up to 100, also while the game is paused.

#include "platform/Reflect.h"

namespace busrun {

class Loadper : public Behaviour<Loadper> {
public:
    static constexpr const char* kClassName = "Loadper";
    int per = 0;

    void onEnable() override;

    static void describe(Describe<Loadper>& d) { d.field("per", &Loadper::per); }

private:
    Routine climb();
    void show();
};

}  // namespace busrun
