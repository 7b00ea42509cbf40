#pragma once
// A menu hook: while its menu is up the banner is asked for (unless ads
// are removed) and two menu panels start hidden; when the menu goes the
// banner is hidden.

#include "platform/Reflect.h"

namespace busrun {

class UIManager : public Behaviour<UIManager> {
public:
    static constexpr const char* kClassName = "UIManager";

    Ref<Object> panelMenu1;
    Ref<Object> panelMenu2;

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<UIManager>& d);
};

}  // namespace busrun
