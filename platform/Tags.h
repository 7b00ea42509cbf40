#pragma once
// The tags the runtime and the window themselves know an object by. The
// game's own tags are in state/GameNames.h.

namespace busrun::tags {

// What an object is tagged until it is given a tag.
inline constexpr const char* Untagged = "Untagged";
// The vehicle the player drives: the window's controls and the tools drive it.
inline constexpr const char* Player = "Player";
// The camera the view is taken from at the start of a scene.
inline constexpr const char* MainCamera = "MainCamera";

}  // namespace busrun::tags
