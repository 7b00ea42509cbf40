// A level file (assets/levels/levelNN.json) built into the town as the
// level content builder builds it; a file it cannot take is refused with
// a content error.

#include "fuzz/FuzzSupport.h"
#include "platform/JsonRead.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "scenes/LevelContentBuilder.h"
#include "scenes/TownBuilder.h"

namespace {

struct Town {
    busrun::Runtime runtime;
    nlohmann::json doc = busrun::assets::loadJson(busrun::scenes::kTownFile);
    busrun::Object* world = nullptr;
    busrun::Object* town = nullptr;

    Town() {
        runtime.registerScene({"Fuzz", 0, {}, [this](busrun::Scene& s) {
            world = &s.create("World");
            town = &busrun::scenes::buildTown(*world, doc);
        }});
        runtime.loadSceneNow(*runtime.sceneInfo("Fuzz"));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    static Town town;
    JsonReadFailure failure;
    const auto doc = readJson(fuzz::text(data, size), "level", failure);
    if (!doc) return 0;
    Object& layout = town.world->createChild("Layout");
    try {
        scenes::buildLevelContent(layout, 2, *doc, town.doc, *town.town);
    } catch (const assets::ContentError&) {
    }
    town.runtime.destroy(layout);
    town.runtime.frame(0);
    return 0;
}
