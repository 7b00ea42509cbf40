#pragma once
// Hands over to another scene once the current one has started. The
// start-up scene uses it until its privacy gate and start-up sequence are
// built; it shows nothing of its own.

#include <string>

#include "platform/Reflect.h"

namespace busrun {

class SceneHandOver : public Behaviour<SceneHandOver> {
public:
    static constexpr const char* kClassName = "SceneHandOver";
    std::string nextScene;

    void start() override;

    static void describe(Describe<SceneHandOver>& d) { d.field("nextScene", &SceneHandOver::nextScene); }
};

}  // namespace busrun
