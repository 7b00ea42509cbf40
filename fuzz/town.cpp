// The town file (assets/town/town.json) read as a road graph and built as
// the town builder builds it; a file it cannot take is refused with a
// content error.

#include "fuzz/FuzzSupport.h"
#include "platform/JsonRead.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "scenes/RoadGraph.h"
#include "scenes/TownBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    static Runtime runtime;
    static Object* world = [] {
        Object* root = nullptr;
        runtime.registerScene({"Fuzz", 0, {}, [&root](Scene& s) { root = &s.create("World"); }});
        runtime.loadSceneNow(*runtime.sceneInfo("Fuzz"));
        return root;
    }();
    JsonReadFailure failure;
    const auto doc = readJson(fuzz::text(data, size), "town", failure);
    if (!doc) return 0;
    Object& scratch = world->createChild("Scratch");
    try {
        const scenes::RoadGraph graph = scenes::RoadGraph::read(*doc);
        graph.connected();
        scenes::buildTown(scratch, *doc);
    } catch (const assets::ContentError&) {
    }
    runtime.destroy(scratch);
    runtime.frame(0);
    return 0;
}
