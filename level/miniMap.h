#pragma once
// The minimap camera: above the bus, looking straight down, turned with it,
// with the level's route and its stops drawn over the map.

#include "platform/Reflect.h"

namespace busrun {

class miniMap : public Behaviour<miniMap> {
public:
    static constexpr const char* kClassName = "miniMap";
    Ref<Object> Player;

    void start() override;
    void lateUpdate() override;
    void findBus();

    static void describe(Describe<miniMap>& d) {
        d.field("Player", &miniMap::Player).operation("findBus", &miniMap::findBus);
    }
};

}  // namespace busrun
