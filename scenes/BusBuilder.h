#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Color.h"
#include "scenes/BusStats.h"

namespace busrun {

class Object;

namespace scenes {

// One bus of the store list as a drivable object: body, wheels, window
// glass, engine sounds, the in-cab camera and the camera switcher. entry is
// its record in gameplay.json ("name", "color", "length", "decks"); it
// drives with the top speed and pulling power of its store entry.
Object& buildBus(Object& parent, const nlohmann::json& entry, const std::string& what, const BusStats& stats);

// The same bus as a display model only (body, glass, wheels; no physics,
// no controls, no sounds), in its own colour or the given paint. Active.
Object& buildBusModel(Object& parent, const nlohmann::json& entry, const std::string& what,
                      std::optional<Color> paint = std::nullopt);

}  // namespace scenes
}  // namespace busrun
