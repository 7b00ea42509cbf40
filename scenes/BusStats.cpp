/*
 * Turns the store file's bus list into one BusStats per entry, so that index k of the result
 * belongs to entry k of the list.
 */
#include "scenes/BusStats.h"

#include <string>

#include "scenes/Assets.h"
#include "scenes/TownBuilder.h"

namespace busrun::scenes {

namespace {
constexpr const char* kStoreFile = "store/buses.json";
}

std::vector<BusStats> loadBusStats() {
    const nlohmann::json store = assets::loadJson(kStoreFile);
    const nlohmann::json& buses = content::list(store, "buses", kStoreFile);
    std::vector<BusStats> out;
    for (std::size_t k = 0; k < buses.size(); ++k) {
        const std::string where = std::string(kStoreFile) + ": " + content::item("buses", k) + ".stats";
        const nlohmann::json& stats = content::member(buses[k], "stats", where);
        const BusStats s{content::number(stats, kTopSpeedStat, where), content::number(stats, kPowerStat, where)};
        // Zero is refused as well as a negative: a topSpeed of 80 with a power of 0 fails here,
        // and the message carries the file and entry from where.
        if (s.topSpeedKmh <= 0 || s.powerKw <= 0) content::fail(where, "needs a top speed and a power above 0");
        out.push_back(s);
    }
    return out;
}

}  // namespace busrun::scenes
