#pragma once
// The game's sounds, made in code, and the one voice that plays a clip. No
// device here: AudioOut feeds these to SDL, the unit test reads them directly.
//
// A clip is a pure function of its position in seconds. Pitch is playback
// rate, as for a tape: a voice at pitch 2 walks through its clip twice as
// fast, so the engine hum rises an octave and a one-shot lasts half as long.

#include <string_view>

namespace busrun {

constexpr int kSynthSampleRate = 48000;  // Hz, mono

enum class Clip {
    Silent, Engine, EngineStart, Horn, ClickNext, ClickBack, Music,
    Tyres, Wind, DoorHiss, IndicatorTick, LowFuelChime, ButtonClick
};

// The clip a scene names; names the synthesiser does not know are Silent.
Clip clipNamed(std::string_view name);

// Seconds of one pass at pitch 1: the whole of a one-shot, one period of a
// loop. Zero for Silent.
double clipLength(Clip clip);

// The clip at position seconds (pitch 1), in [-1, 1]. A looped clip wraps
// the position; a one-shot is silent outside [0, clipLength).
float clipSample(Clip clip, double position, bool loop);

// Keeps a sum of voices inside [-1, 1]: unchanged up to a knee, then bent
// smoothly towards full scale, so loud moments squash instead of wrapping.
float softLimit(float sum);

// One playing clip. The gain and pitch targets may change between samples;
// the voice glides to them so that volume and rev changes never click.
struct Voice {
    Clip clip = Clip::Silent;
    bool loop = false;
    float targetGain = 1;
    float targetPitch = 1;
    bool released = false;  // fading out, then finished

    double position = 0;  // seconds into the clip at pitch 1
    float gain = 0;
    float pitch = 1;
};

// A voice at the start of its clip, already at its gain and pitch (the
// clips begin from silence, so no fade in is needed).
Voice startVoice(Clip clip, bool loop, float gain, float pitch);

// The voice's next output sample; advances it by one sample period.
float nextSample(Voice& voice);

// A one-shot past its end, or a released voice that has faded out.
bool finished(const Voice& voice);

// How long a released voice takes to fade from full gain to silence.
constexpr double kReleaseSeconds = 0.015;

}  // namespace busrun
