#include "scenes/Assets.h"

#include <cstdlib>
#include <fstream>

namespace busrun::assets {

namespace {
std::filesystem::path& overridden() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

std::filesystem::path folder() {
    if (!overridden().empty()) return overridden();
    if (const char* env = std::getenv("BUSRUN_ASSETS"); env && *env) return env;
    return BUSRUN_ASSET_DIR;
}

void setFolder(std::filesystem::path f) { overridden() = std::move(f); }

nlohmann::json loadJson(const std::string& relativePath) {
    const auto path = folder() / relativePath;
    std::ifstream in(path);
    if (!in) throw ContentError("cannot open content file " + path.string());
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) throw ContentError("content file " + path.string() + " is not valid JSON");
    return doc;
}

}  // namespace busrun::assets
