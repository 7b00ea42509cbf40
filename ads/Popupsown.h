#pragma once
// Hides leftover popups whenever its panel shows.

#include <vector>

#include "ads/PanelHelpers.h"
#include "platform/Reflect.h"

namespace busrun {

class Popupsown : public Behaviour<Popupsown> {
public:
    static constexpr const char* kClassName = "Popupsown";

    std::vector<Ref<Object>> popups;

    void onEnable() override { panels::setAllActive(popups, false); }

    static void describe(Describe<Popupsown>& d) { d.field("popups", &Popupsown::popups); }
};

}  // namespace busrun
