// The route plan (assets/levels/route_plan.json) read as the content
// loader reads it, each level's route walked over the town's roads.

#include <vector>

#include "fuzz/FuzzSupport.h"
#include "scenes/RoadGraph.h"
#include "scenes/TownBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    // Built on the first input and kept for later ones, since an input replaces only the route
    // plan. It stands outside the try, so a content error in the town file is not taken for a
    // refused input.
    static const scenes::RoadGraph graph = scenes::RoadGraph::read(assets::loadJson(scenes::kTownFile));
    // Also makes the scratch copy the game's content folder, so the loadJson below reads this
    // input.
    fuzz::overwriteContent("levels/route_plan.json", fuzz::text(data, size));
    try {
        const nlohmann::json plan = assets::loadJson("levels/route_plan.json");
        const std::string where = "levels/route_plan.json:";
        const nlohmann::json& levels = scenes::content::list(plan, "levels", where);
        for (std::size_t k = 0; k < levels.size(); ++k) {
            const std::string level = scenes::content::item(where + " levels", k);
            const nlohmann::json& route = scenes::content::list(levels[k], "route", level);
            std::vector<Vec3> points;
            for (std::size_t i = 0; i < route.size(); ++i)
                points.push_back(scenes::content::groundPoint(route[i], scenes::content::item(level + ".route", i)));
            // The answer is dropped: the walk only has to finish, for an empty route too.
            graph.firstOffRoad(points, 0.5f, 1.0f);
        }
    } catch (const assets::ContentError&) {
    }
    return 0;
}
