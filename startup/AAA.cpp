/*
 * Up is queued by its text name, so it must match the operation that describe() registers.
 */
#include "startup/AAA.h"

#include "platform/Runtime.h"

namespace busrun {

namespace {
constexpr double kSplashSeconds = 3;
constexpr int kMenuIndex = 1;
}  // namespace

void AAA::start() { invoke("Up", kSplashSeconds); }

void AAA::Up() { runtime().loadScene(kMenuIndex); }

}  // namespace busrun

BUSRUN_REGISTER_CLASS(AAA)
