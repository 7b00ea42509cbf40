#pragma once
// The names of the buses of the game's store (assets/store/buses.json), the
// only skins an event may give.

#include <filesystem>
#include <set>
#include <string>

namespace busrun::liveops {

// Empty when the file cannot be read.
std::set<std::string> readStoreBusNames(const std::filesystem::path& file);

}  // namespace busrun::liveops
