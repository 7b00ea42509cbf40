/*
 * Logs the scene's id and saves it on each awake, so an empty id replaces a stored one.
 */
#include "services/GameId.h"

#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {

void GameId::awake() {
    runtime().log().line(gameid);
    runtime().settings().setString(keys::GameId, gameid);
}

void GameId::describe(Describe<GameId>& d) { d.field("gameid", &GameId::gameid); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(GameId)
