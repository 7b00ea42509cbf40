// A screen file (assets/screens/*.json) read and built under an object of a
// scene, every template it has placed once, and its buttons bound: the
// file is built or refused with a screen error.

#include "fuzz/FuzzSupport.h"
#include "platform/JsonRead.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "scenes/ScreenLoader.h"

namespace {

struct Stage {
    busrun::Runtime runtime;
    busrun::Object* root = nullptr;

    Stage() {
        busrun::fuzz::useContentCopy();
        runtime.registerScene({"Fuzz", 0, {}, [this](busrun::Scene& s) { root = &s.create("Canvas"); }});
        runtime.loadSceneNow(*runtime.sceneInfo("Fuzz"));
    }
};

// The names of the templates the text has, when it is JSON at all.
std::vector<std::string> templateNames(const std::string& text) {
    std::vector<std::string> names;
    busrun::JsonReadFailure failure;
    const auto doc = busrun::readJson(text, "screen", failure);
    if (!doc || !doc->is_object()) return names;
    const auto templates = doc->find("templates");
    if (templates == doc->end() || !templates->is_object()) return names;
    for (const auto& [name, value] : templates->items()) names.push_back(name);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    static Stage stage;
    const std::string text = fuzz::text(data, size);
    Object& screen = stage.root->createChild("Screen");
    try {
        scenes::ScreenLoader loader(scenes::ScreenFile::parse("fuzz.json", text), screen,
                                    {{"caption", "Go"}, {"fine", "50"}});
        for (const std::string& name : templateNames(text)) {
            try {
                loader.place(name, screen, "Placed", {{"value", "1"}});
            } catch (const assets::ContentError&) {
            }
        }
        loader.bind(scenes::ScreenOperations{});
    } catch (const assets::ContentError&) {
    }
    stage.runtime.destroy(screen);
    stage.runtime.frame(0);
    return 0;
}
