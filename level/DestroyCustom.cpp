#include "level/DestroyCustom.h"

#include "platform/Runtime.h"

namespace busrun {

namespace {
constexpr const char* kMenuScene = "Menu";
}  // namespace

void DestroyCustom::update() {
    const Scene* active = runtime().activeScene();
    if (active && active->name() == kMenuScene) return;
    runtime().destroy(object());
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(DestroyCustom)
