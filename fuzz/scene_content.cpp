// One content file, named by BUSRUN_FUZZ_FILE, written over a copy of the
// game's content, and the scenes that read it (BUSRUN_FUZZ_SCENES, comma
// separated) loaded in a fresh game: each loads or is refused with a
// content error.

#include <sstream>

#include "app/GameOptions.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    fuzz::overwriteContent(BUSRUN_FUZZ_FILE, fuzz::text(data, size));
    GameOptions options;
    options.headless = true;
    options.settingsInMemory = true;
    Runtime runtime;
    setUpGame(runtime, options);
    std::istringstream scenes(BUSRUN_FUZZ_SCENES);
    for (std::string name; std::getline(scenes, name, ',');) {
        try {
            runtime.loadSceneNow(*runtime.sceneInfo(name));
            runtime.frame(1.0f / 60);
        } catch (const assets::ContentError&) {
        }
    }
    return 0;
}
