#pragma once
// The bus's own noises besides the engine and the horn: the tyres' roar and
// the wind's rush, both louder (and the tyres higher) the faster it goes;
// the doors' hiss when they open at a stop and close again; and the
// indicator's tick while it signals a turn, that is while the wheel is
// turned hard at turning speed.

#include "platform/Reflect.h"

namespace busrun {

class AudioSource;

class BusSounds : public Behaviour<BusSounds> {
public:
    static constexpr const char* kClassName = "BusSounds";
    // The tyres are at full voice from this speed on.
    static constexpr float kTyresFullKmh = 90;
    static constexpr float kTyresTopGain = 0.5f;
    // The wind grows with the square of the speed, this loud at the top.
    static constexpr float kWindTopKmh = 120;
    static constexpr float kWindTopGain = 0.6f;
    // The indicator signals while the wheels turn at least this far under
    // this speed, ticking twice a flash.
    static constexpr float kIndicatorSteerDegrees = 12;
    static constexpr float kIndicatorBelowKmh = 35;
    static constexpr float kTickSeconds = 0.4f;

    Ref<AudioSource> tyreSound;
    Ref<AudioSource> windSound;
    Ref<AudioSource> doorSound;
    Ref<AudioSource> indicatorSound;
    bool indicating = false;

    // The loops' gain at a speed (either way), 0 at rest.
    static float tyreGain(float kmh);
    static float windGain(float kmh);
    static float tyrePitch(float kmh);

    // The doors open or close: their hiss.
    void doorsMove();

    void update() override;

    static void describe(Describe<BusSounds>& d);

private:
    float sinceTick_ = 0;
};

}  // namespace busrun
