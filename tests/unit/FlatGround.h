#pragma once
// A scene of nothing but one flat slab of ground, `size` metres square,
// loaded at once, with the physics stepping every `step` seconds.

#include <string>

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "BootFixture.h"

namespace busrun::testing {

inline Scene& loadFlatGround(Runtime& runtime, const std::string& name, float size, float step) {
    Scene* loaded = nullptr;
    testkit::loadScene(runtime, name, [&loaded, size](Scene& s) {
        loaded = &s;
        auto& ground = s.create("Ground").add<Collider>();
        ground.kind = Collider::Kind::Ground;
        ground.size = {size, 0, size};
    });
    runtime.time().fixedDeltaTime = step;
    return *loaded;
}

}  // namespace busrun::testing
