#pragma once

#include <nlohmann/json.hpp>

namespace busrun {

class Object;

namespace scenes {

// One bus of the store list as a drivable object: body, wheels, window
// glass, engine sounds, the in-cab camera and the camera switcher. entry is
// its record in gameplay.json ("name", "color", "length", "decks").
Object& buildBus(Object& parent, const nlohmann::json& entry, const std::string& what);

}  // namespace scenes
}  // namespace busrun
