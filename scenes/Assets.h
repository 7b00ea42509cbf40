#pragma once
// The game's content files under assets/.

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace busrun::assets {

// A content file that is missing or cannot be read; the message names it.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// BUSRUN_ASSETS from the environment when set, else the folder the game
// was built with.
std::filesystem::path folder();
void setFolder(std::filesystem::path folder);

nlohmann::json loadJson(const std::string& relativePath);

}  // namespace busrun::assets
