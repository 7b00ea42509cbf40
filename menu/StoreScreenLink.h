#pragma once
// The store screen serves the store opened from the menu as well as the
// bus selection. Where the menu has a store panel of its own, the store
// screen comes up when that panel is shown and goes when it is hidden; at
// other times it is left as the bus-selection routes set it.

#include "platform/Reflect.h"

namespace busrun {

class StoreScreenLink : public Behaviour<StoreScreenLink> {
public:
    static constexpr const char* kClassName = "StoreScreenLink";

    Ref<Object> menuPanel;
    Ref<Object> storeScreen;

    void lateUpdate() override;

    static void describe(Describe<StoreScreenLink>& d) {
        d.field("menuPanel", &StoreScreenLink::menuPanel).field("storeScreen", &StoreScreenLink::storeScreen);
    }

private:
    bool wasShown_ = false;
};

}  // namespace busrun
