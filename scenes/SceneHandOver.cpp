/*
 * Loads the scene named in nextScene as soon as it starts.
 */
#include "scenes/SceneHandOver.h"

#include "platform/Runtime.h"

namespace busrun {

void SceneHandOver::start() { runtime().loadScene(nextScene); }

}  // namespace busrun
