#pragma once
// How each bus of the store drives: the top speed and the pulling power
// listed in assets/store/buses.json. Entry k is bus k of the level scene,
// so the store shows what the level drives.

#include <vector>

namespace busrun::scenes {

// The keys of a bus's "stats" in the store file.
inline constexpr const char* kTopSpeedStat = "topSpeed";  // km/h
inline constexpr const char* kPowerStat = "power";        // kW at the engine's peak

struct BusStats {
    float topSpeedKmh = 0;
    float powerKw = 0;
};

// Every bus of the store file, in store order.
std::vector<BusStats> loadBusStats();

}  // namespace busrun::scenes
