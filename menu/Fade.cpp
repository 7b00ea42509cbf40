/*
 * The fade is a function of the game clock: showing the object stamps the start time, and each
 * update derives the alpha from the time elapsed since then.
 */
#include "menu/Fade.h"

#include <algorithm>

#include "platform/Runtime.h"

namespace busrun {

void Fade::onEnable() {
    image = Ref<Image>(object().get<Image>());
    setAlpha(0);
    lerpNow = true;
    lerpStart = static_cast<float>(runtime().time().time);
}

void Fade::update() {
    if (!lerpNow) return;
    const float elapsed = static_cast<float>(runtime().time().time) - lerpStart;
    if (elapsed > lerpDuration) {
        lerpNow = false;
        setAlpha(0);
        return;
    }
    // After 1.5 of 6 seconds the alpha is 0.25.
    setAlpha(lerpDuration > 0 ? std::clamp(elapsed / lerpDuration, 0.0f, 1.0f) : 1.0f);
}

void Fade::onDisable() { setAlpha(0); }

void Fade::setAlpha(float alpha) {
    if (Image* img = image.get()) img->color.a = alpha;
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Fade)
