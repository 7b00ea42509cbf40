/*
 * Adds a sixth of the bar per second of game time, so half a second adds about 0.083; the next
 * scene loads only when LoadNextLevel is called.
 */
#include "menu/loadingImage.h"

#include "platform/Runtime.h"

namespace busrun {

namespace {
constexpr float kFillPerSecond = 0.16666667f;
}  // namespace

void loadingImage::start() { instance = Ref<loadingImage>(this); }

void loadingImage::update() {
    if (Image* bar = LoadingImage.get()) bar->setFillAmount(bar->fillAmount() + runtime().time().deltaTime * kFillPerSecond);
}

void loadingImage::LoadNextLevel() {
    if (Scene* scene = runtime().activeScene()) runtime().loadScene(scene->buildIndex() + 1);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(loadingImage)
