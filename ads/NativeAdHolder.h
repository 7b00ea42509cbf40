#pragma once
// Holds the two native-ad layouts of a screen (icon, headline, call to
// action, advertiser and ad-choices areas each). The game fills none of
// them: the facade's native-ad call shows nothing, so they stay as the
// scene made them.

#include "platform/Reflect.h"

namespace busrun {

class NativeAdHolder : public Behaviour<NativeAdHolder> {
public:
    static constexpr const char* kClassName = "NativeAdHolder";

    static inline Ref<NativeAdHolder> instance;

    struct Layout {
        Ref<Object> icon;
        Ref<Object> headline;
        Ref<Object> callToAction;
        Ref<Object> advertiser;
        Ref<Object> adChoices;
    };
    Layout first;
    Layout second;

    void awake() override { instance = Ref<NativeAdHolder>(this); }

    static void describe(Describe<NativeAdHolder>&) {}
};

}  // namespace busrun
