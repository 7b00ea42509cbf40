#pragma once
// The driving screen's speedometer: a dial whose needle follows the bus's
// speed (the dial image's fill amount is the needle's share of the scale)
// and a readout in km/h under it.

#include "platform/Reflect.h"

namespace busrun {

class Image;
class Text;

class Speedometer : public Behaviour<Speedometer> {
public:
    static constexpr const char* kClassName = "Speedometer";
    // The top of the dial's scale; faster reads as the end stop.
    static constexpr float kDialTopKmh = 120;

    Ref<Image> dial;
    Ref<Text> readout;
    // What the dial shows now, forwards or backwards alike.
    float speedKmh = 0;

    void update() override;

    static void describe(Describe<Speedometer>& d) {
        d.field("dial", &Speedometer::dial).field("readout", &Speedometer::readout).field("speedKmh", &Speedometer::speedKmh);
    }

private:
    // The bus it reads, kept while it is on and still the player's: looking
    // it up walks the whole scene, and the town is large.
    const Object* bus();

    Ref<Object> bus_;
};

}  // namespace busrun
