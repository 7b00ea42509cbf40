#pragma once
// The level grid of the menu. The level to play lives here, in memory, and
// travels with it across the change to the level scene.
//
// Only the level number exists so far: the grid's boxes, its scrolling and
// its locks come with the menu.

#include "platform/Reflect.h"

namespace busrun {

class LevelSelectionDemo : public Behaviour<LevelSelectionDemo> {
public:
    static constexpr const char* kClassName = "LevelSelectionDemo";
    // The level to play, 1 to 30.
    static inline int currentLevel = 1;

    static void describe(Describe<LevelSelectionDemo>& d) { d.field("currentLevel", &currentLevel); }
};

}  // namespace busrun
