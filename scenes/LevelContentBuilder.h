#pragma once
// What a level holds on the roads of the town: its route, its passenger
// stops, its final stop and its road events. Level N's content comes from
// assets/levels/levelNN.json (level01.json, ...) and is built under child
// N - 1 of levelsdata, so it shows only while that layout is on; a level
// without a file has an empty layout. Ground positions are [x, z] in the
// town's frame (see TownBuilder.h).
//
// What a level file holds:
//   route        the points the bus drives through, in order, from its start
//   speedLimits  {from: route point, kmh}, in route order; 50 where none
//   stops        {name, at: route point, passengers: how many wait there}
//   finalStop    {name, at, passengers: how many get off}; levels that end
//                at their last passenger stop have none
//   roadEvents   {name, tag, at, look: "sign", "camera" or "pump"}
//
// What it builds, facing along the route where it stands:
//   LevelRoute   on the layout child
//   stops        trigger volumes tagged "stand" with their route marker
//                ("Marker", on for the first stop only), a shelter, the
//                door the passengers walk to ("Door") and "StandPasengers",
//                whose child k is the waiting group of level k + 1
//                (figures tagged "station1"; every group starts hidden)
//   final stop   a trigger volume named as the file says ("EndStand"),
//                its marker (hidden) and "pasngerdrop", whose child k is
//                the group that gets off in level k + 1 (hidden)
//   road events  trigger volumes across the road, tagged as the file says,
//                with a sign, a camera or a pump beside the road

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
