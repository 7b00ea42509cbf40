/*
 * Reads content files relative to a folder that is worked out anew on each load, so setFolder
 * affects the loads after it and not documents already read.
 */
#include "scenes/Assets.h"

#include <cstdlib>

#include "platform/JsonRead.h"

namespace busrun::assets {

namespace {
// A static inside the function is made on first use, so it is ready even if called while other
// globals are being set up.
std::filesystem::path& overridden() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

std::filesystem::path folder() {
    // The folder from setFolder wins over the environment, and that over the built-in one. Setting
    // an empty path removes the override, and an empty BUSRUN_ASSETS counts as unset.
    if (!overridden().empty()) return overridden();
    if (const char* env = std::getenv("BUSRUN_ASSETS"); env && *env) return env;
    return BUSRUN_ASSET_DIR;
}

void setFolder(std::filesystem::path f) { overridden() = std::move(f); }

nlohmann::json loadJson(const std::string& relativePath) {
    const auto path = folder() / relativePath;
    JsonReadFailure failure;
    auto doc = readJsonFile(path, failure);
    if (!doc) throw ContentError("content file " + failure.message);
    return std::move(*doc);
}

}  // namespace busrun::assets
