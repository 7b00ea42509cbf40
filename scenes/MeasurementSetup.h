#pragma once
// The analytics and attribution starters and the game id of the start-up
// scene, with the tokens and the id of assets/measurement.json.

namespace busrun {
class Scene;
}

namespace busrun::scenes {

void addMeasurement(Scene& scene);

}  // namespace busrun::scenes
