#pragma once
// Keeps the game's id in the saved settings for the consent screens that
// read it: logged and stored under "GameId" as the object is created.

#include <string>

#include "platform/Reflect.h"

namespace busrun {

class GameId : public Behaviour<GameId> {
public:
    static constexpr const char* kClassName = "GameId";

    // Scene data; empty unless set.
    std::string gameid;

    void awake() override;

    static void describe(Describe<GameId>& d);
};

}  // namespace busrun
