#pragma once
// What the next level scene is asked to play. The menu's level grid and the
// event routes set the level number before the level scene loads; the level
// reads it. It lives outside every scene, so it survives the change.

namespace busrun {

struct PlayRequest {
    // The level to play, 1 to 30.
    static inline int level = 1;
};

}  // namespace busrun
