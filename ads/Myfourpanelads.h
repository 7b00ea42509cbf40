#pragma once
// A panel that refreshes the banner and asks for an interstitial when it
// shows.

#include "platform/Reflect.h"

namespace busrun {

class Myfourpanelads : public Behaviour<Myfourpanelads> {
public:
    static constexpr const char* kClassName = "Myfourpanelads";

    int sceneindexthis = 0;

    void onEnable() override;

    static void describe(Describe<Myfourpanelads>& d) { d.field("sceneindexthis", &Myfourpanelads::sceneindexthis); }
};

}  // namespace busrun
