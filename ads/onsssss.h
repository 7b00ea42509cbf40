#pragma once
// A one-second swap, in game time after it starts: one object comes up,
// two others go.

#include "platform/Reflect.h"

namespace busrun {

class onsssss : public Behaviour<onsssss> {
public:
    static constexpr const char* kClassName = "onsssss";
    static constexpr double kSwapAfterSeconds = 1.0;

    Ref<Object> m;
    Ref<Object> mm;
    Ref<Object> m2;

    void start() override;
    void a();

    static void describe(Describe<onsssss>& d) {
        d.field("m", &onsssss::m).field("mm", &onsssss::mm).field("m2", &onsssss::m2).operation("a", &onsssss::a);
    }
};

}  // namespace busrun
