/*
 * Collects the bus names from the store's JSON file, skipping entries without a text name.
 */
#include "server/StoreBuses.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace busrun::liveops {

std::set<std::string> readStoreBusNames(const std::filesystem::path& file) {
    std::ifstream in(file);
    // Parsing without exceptions gives a discarded value for a missing or broken file, which the
    // object test below turns into an empty set.
    const nlohmann::json store = nlohmann::json::parse(in, nullptr, false);
    std::set<std::string> names;
    if (!store.is_object() || !store.contains("buses") || !store["buses"].is_array()) return names;
    for (const auto& bus : store["buses"])
        if (bus.is_object() && bus.contains("name") && bus["name"].is_string()) names.insert(bus["name"].get<std::string>());
    return names;
}

}  // namespace busrun::liveops
