#pragma once
// An image that fades in over lerpDuration seconds of game time each time
// it is shown, then turns fully transparent at once.

#include "platform/Reflect.h"
#include "platform/ui/Image.h"

namespace busrun {

class Fade : public Behaviour<Fade> {
public:
    static constexpr const char* kClassName = "Fade";
    float lerpDuration = 6;
    bool lerpNow = false;
    float lerpStart = 0;
    Ref<Image> image;

    void onEnable() override;
    void update() override;
    void onDisable() override;

    static void describe(Describe<Fade>& d) {
        d.field("lerpDuration", &Fade::lerpDuration).field("lerpNow", &Fade::lerpNow).field("lerpStart", &Fade::lerpStart)
         .field("image", &Fade::image);
    }

private:
    void setAlpha(float alpha);
};

}  // namespace busrun
