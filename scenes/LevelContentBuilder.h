#pragma once
// What a level holds on the roads of the town: its route, its passenger
// stops, its final stop and its road events, built from
// assets/levels/levelNN.json under child NN - 1 of levelsdata. The file
// format and what it builds are described at the top of
// LevelContentBuilder.cpp.

#include <nlohmann/json.hpp>

namespace busrun {

class Object;

namespace scenes {

// The town (assets/town/town.json) beside levelsdata, then the content of
// every level that has a file, then the autopilot that drives a bus along
// the active level's route (off until asked).
void buildTownAndLevels(Object& levelsdata);

void buildLevelContent(Object& layout, int level, const nlohmann::json& doc, const nlohmann::json& town,
                       const Object& townRoot);

}  // namespace scenes
}  // namespace busrun
