#pragma once
// The talking passenger of level 19: idles until the stop sets the level
// controller's femaleTalkingBool, then, 2 seconds later, walks towards des
// for about as long as the flag stayed set.

#include "platform/Reflect.h"

namespace busrun {

class AnimationPlayer;

class test : public Behaviour<test> {
public:
    static constexpr const char* kClassName = "test";

    Ref<Object> des;

    // One step of the walk, a frame's worth.
    void Playthis();

    void start() override;
    void update() override;

    static void describe(Describe<test>& d) { d.field("des", &test::des).operation("Playthis", &test::Playthis); }

private:
    AnimationPlayer* player() const;
};

}  // namespace busrun
