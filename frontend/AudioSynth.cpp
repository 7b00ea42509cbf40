#include "frontend/AudioSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/AudioSource.h"

namespace busrun {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Engine: a diesel hum. Every frequency is a whole number of hertz so the
// one-second loop closes without a seam.
constexpr double kEngineLoopSeconds = 1.0;
constexpr double kEngineFundamentalHz = 40;
constexpr std::array<double, 4> kEngineHarmonicLevels{1.0, 0.7, 0.35, 0.2};
constexpr double kEngineFiringHz = 8;          // the slow throb of the cylinders
constexpr double kEngineFiringDepth = 0.2;
constexpr std::uint32_t kEngineRumbleHz = 160;  // noise that roughens the amplitude
constexpr double kEngineRumbleDepth = 0.25;
constexpr double kEngineLevel = 0.45;

// Engine start: a starter motor whine that winds up while it cranks.
constexpr double kStartSeconds = 1.0;
constexpr double kStartWhineFromHz = 110;
constexpr double kStartWhineToHz = 320;
constexpr double kStartCrankFromHz = 5;
constexpr double kStartCrankToHz = 14;
constexpr double kStartAttackSeconds = 0.02;
constexpr double kStartReleaseSeconds = 0.15;
constexpr double kStartLevel = 0.5;

// Horn: the two notes of a bus horn sounding together, brassy from their
// odd harmonics.
constexpr double kHornSeconds = 0.4;
constexpr double kHornLowHz = 350;
constexpr double kHornHighHz = 440;
constexpr double kHornAttackSeconds = 0.01;
constexpr double kHornReleaseSeconds = 0.04;
constexpr double kHornLevel = 0.3;  // per note

// Clicks: a short decaying tick; forward is higher than back.
constexpr double kClickSeconds = 0.03;
constexpr double kClickNextHz = 2000;
constexpr double kClickBackHz = 1200;
constexpr double kClickAttackSeconds = 0.001;
constexpr double kClickDecayPerSecond = 150;
constexpr double kClickLevel = 0.5;

// Music: an arpeggio over C, Am, F, G, each chord two seconds, with a soft
// bass under it. Notes ring over into the next slots; the whole pattern
// repeats, so the ringing tails also cross the loop point seamlessly.
constexpr int kMusicChords = 4;
constexpr int kMusicSlotsPerChord = 8;
constexpr int kMusicSlots = kMusicChords * kMusicSlotsPerChord;
constexpr double kMusicSlotSeconds = 0.25;
constexpr double kMusicChordSeconds = kMusicSlotsPerChord * kMusicSlotSeconds;
constexpr double kMusicLoopSeconds = kMusicSlots * kMusicSlotSeconds;
constexpr int kMusicRingSlots = 3;
constexpr double kMusicAttackSeconds = 0.005;
constexpr double kMusicDecayPerSecond = 4;
constexpr double kMusicNoteLevel = 0.22;
constexpr double kMusicBassLevel = 0.15;
// MIDI note numbers: four chord tones each, and the bass root.
constexpr std::array<std::array<int, 4>, kMusicChords> kMusicChordNotes{{
    {60, 64, 67, 72},  // C
    {57, 60, 64, 69},  // Am
    {53, 57, 60, 65},  // F
    {55, 59, 62, 67},  // G
}};
constexpr std::array<int, kMusicChords> kMusicBassNotes{36, 33, 29, 31};
constexpr std::array<int, kMusicSlotsPerChord> kMusicPattern{0, 1, 2, 3, 2, 1, 2, 1};

// Tyres: the roar of rubber on asphalt, a band of noise that loops each
// second; the bus sets how loud and how high it sounds from its speed.
constexpr double kTyresLoopSeconds = 1.0;
constexpr std::uint32_t kTyresLowHz = 300;
constexpr std::uint32_t kTyresHighHz = 1100;
constexpr double kTyresLevel = 0.5;

// Wind: a slow, deep rush that swells and fades.
constexpr double kWindLoopSeconds = 1.0;
constexpr std::uint32_t kWindHz = 120;
constexpr std::uint32_t kWindSwellHz = 3;
constexpr double kWindLevel = 0.5;

// The doors: a burst of air that dies away.
constexpr double kHissSeconds = 0.7;
constexpr std::uint32_t kHissHz = 9000;
constexpr double kHissAttackSeconds = 0.02;
constexpr double kHissDecayPerSecond = 5;
constexpr double kHissLevel = 0.35;

// The indicator relay: a dry, low tick.
constexpr double kTickSeconds = 0.025;
constexpr double kTickHz = 800;
constexpr double kTickLevel = 0.4;

// Low fuel: two bell notes, high then lower, ringing out.
constexpr double kChimeSeconds = 1.0;
constexpr double kChimeSecondNoteAt = 0.25;
constexpr double kChimeHighHz = 1319;  // E6
constexpr double kChimeLowHz = 1047;   // C6
constexpr double kChimeDecayPerSecond = 5;
constexpr double kChimeLevel = 0.3;

// The screens' buttons: a soft, short tap.
constexpr double kButtonClickHz = 1500;
constexpr double kButtonClickLevel = 0.35;

// Above this a mix is bent towards full scale.
constexpr float kLimiterKnee = 0.8f;

// How fast a voice's gain glides; a full swing takes kReleaseSeconds.
constexpr float kGainStepPerSample = static_cast<float>(1.0 / (kReleaseSeconds * kSynthSampleRate));
// Pitch follows its target with this time constant: the revs arrive once a
// frame and would otherwise step audibly.
constexpr double kPitchGlideSeconds = 0.03;
const float kPitchGlidePerSample = static_cast<float>(1.0 - std::exp(-1.0 / (kPitchGlideSeconds * kSynthSampleRate)));

double sine(double hz, double t) { return std::sin(kTwoPi * hz * t); }

// Linear ramps up at the start and down to zero at the end of length.
double attackRelease(double t, double length, double attack, double release) {
    return std::clamp(std::min(t / attack, (length - t) / release), 0.0, 1.0);
}

// A repeatable pseudo-random value in [-1, 1] for an integer.
double hashNoise(std::uint32_t n) {
    n ^= n >> 16;
    n *= 0x7feb352du;
    n ^= n >> 15;
    n *= 0x846ca68bu;
    n ^= n >> 16;
    return n / 2147483647.5 - 1.0;
}

// Smooth noise with rateHz random points a second, repeating every second.
double smoothNoise(double t, std::uint32_t rateHz) {
    const double x = t * rateHz;
    const double cell = std::floor(x);
    const double f = x - cell;
    const double eased = f * f * (3 - 2 * f);
    const auto i = static_cast<std::uint32_t>(static_cast<std::int64_t>(cell) % rateHz);
    return hashNoise(i) + (hashNoise((i + 1) % rateHz) - hashNoise(i)) * eased;
}

double noteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

double engine(double t) {
    double hum = 0;
    double levels = 0;
    for (std::size_t h = 0; h < kEngineHarmonicLevels.size(); ++h) {
        hum += kEngineHarmonicLevels[h] * sine(kEngineFundamentalHz * static_cast<double>(h + 1), t);
        levels += kEngineHarmonicLevels[h];
    }
    const double firing = 1 + kEngineFiringDepth * sine(kEngineFiringHz, t);
    const double rumble = 1 + kEngineRumbleDepth * smoothNoise(t, kEngineRumbleHz);
    const double fullSwing = (1 + kEngineFiringDepth) * (1 + kEngineRumbleDepth);
    return kEngineLevel * hum / levels * firing * rumble / fullSwing;
}

double engineStart(double t) {
    // Phase of a linear sweep: the integral of the rising frequency.
    auto sweptCycles = [t](double fromHz, double toHz) {
        return fromHz * t + (toHz - fromHz) * t * t / (2 * kStartSeconds);
    };
    const double whine = std::sin(kTwoPi * sweptCycles(kStartWhineFromHz, kStartWhineToHz));
    const double buzz = std::sin(2 * kTwoPi * sweptCycles(kStartWhineFromHz, kStartWhineToHz));
    const double crank = 0.5 + 0.5 * std::sin(kTwoPi * sweptCycles(kStartCrankFromHz, kStartCrankToHz));
    const double envelope = attackRelease(t, kStartSeconds, kStartAttackSeconds, kStartReleaseSeconds);
    return kStartLevel * envelope * (0.6 * whine + 0.4 * buzz) * (0.4 + 0.6 * crank);
}

// A few odd harmonics give a square-ish, brassy note.
double brassy(double hz, double t) { return sine(hz, t) + sine(3 * hz, t) / 3 + sine(5 * hz, t) / 5; }
constexpr double kBrassyPeak = 1 + 1.0 / 3 + 1.0 / 5;

double horn(double t) {
    const double envelope = attackRelease(t, kHornSeconds, kHornAttackSeconds, kHornReleaseSeconds);
    return kHornLevel * envelope * (brassy(kHornLowHz, t) + brassy(kHornHighHz, t)) / kBrassyPeak;
}

double click(double hz, double t) {
    const double envelope = attackRelease(t, kClickSeconds, kClickAttackSeconds, kClickSeconds / 3);
    return kClickLevel * envelope * std::exp(-kClickDecayPerSecond * t) * sine(hz, t);
}

// A plucked note age seconds after it began: quick attack, exponential
// decay, and a final ramp so it reaches silence exactly when it stops ringing.
double pluck(double hz, double age) {
    constexpr double ringSeconds = kMusicRingSlots * kMusicSlotSeconds;
    const double envelope = attackRelease(age, ringSeconds, kMusicAttackSeconds, ringSeconds);
    const double tone = sine(hz, age) + 0.3 * sine(2 * hz, age);
    return envelope * std::exp(-kMusicDecayPerSecond * age) * tone / 1.3;
}

double musicArpeggio(double t) {
    const int slot = static_cast<int>(std::floor(t / kMusicSlotSeconds));
    double sum = 0;
    for (int back = 0; back < kMusicRingSlots; ++back) {
        const int started = slot - back;
        const int wrapped = ((started % kMusicSlots) + kMusicSlots) % kMusicSlots;
        const int chord = wrapped / kMusicSlotsPerChord;
        const int note = kMusicChordNotes[chord][kMusicPattern[wrapped % kMusicSlotsPerChord]];
        sum += pluck(noteHz(note), t - started * kMusicSlotSeconds);
    }
    return kMusicNoteLevel * sum;
}

// The bass swells and fades within each chord, so it is silent at every
// chord change and at the loop point.
double musicBass(double t) {
    const int chord = std::clamp(static_cast<int>(t / kMusicChordSeconds), 0, kMusicChords - 1);
    const double age = t - chord * kMusicChordSeconds;
    const double swell = std::sin(kTwoPi / 2 * age / kMusicChordSeconds);
    return kMusicBassLevel * swell * swell * sine(noteHz(kMusicBassNotes[chord]), age);
}

double music(double t) { return musicArpeggio(t) + musicBass(t); }

double tyres(double t) {
    return kTyresLevel * (0.6 * smoothNoise(t, kTyresLowHz) + 0.4 * smoothNoise(t, kTyresHighHz));
}

double wind(double t) {
    const double swell = 0.75 + 0.25 * smoothNoise(t, kWindSwellHz);
    return kWindLevel * swell * smoothNoise(t, kWindHz);
}

double doorHiss(double t) {
    const double envelope = attackRelease(t, kHissSeconds, kHissAttackSeconds, kHissSeconds / 2);
    return kHissLevel * envelope * std::exp(-kHissDecayPerSecond * t) * smoothNoise(t, kHissHz);
}

double tick(double t) {
    const double envelope = attackRelease(t, kTickSeconds, kClickAttackSeconds, kTickSeconds / 2);
    return kTickLevel * envelope * (sine(kTickHz, t) + 0.5 * sine(2.7 * kTickHz, t)) / 1.5;
}

// A struck bell note age seconds after it began; silent before.
double bell(double hz, double age) {
    if (age < 0) return 0;
    const double tone = sine(hz, age) + 0.4 * sine(2.76 * hz, age) * std::exp(-3 * kChimeDecayPerSecond * age);
    return std::min(1.0, age / kClickAttackSeconds) * std::exp(-kChimeDecayPerSecond * age) * tone / 1.4;
}

double chime(double t) {
    const double fadeOut = attackRelease(t, kChimeSeconds, kClickAttackSeconds, kChimeSeconds / 4);
    return kChimeLevel * fadeOut * (bell(kChimeHighHz, t) + bell(kChimeLowHz, t - kChimeSecondNoteAt));
}

double generate(Clip clip, double t) {
    switch (clip) {
        case Clip::Engine: return engine(t);
        case Clip::EngineStart: return engineStart(t);
        case Clip::Horn: return horn(t);
        case Clip::ClickNext: return click(kClickNextHz, t);
        case Clip::ClickBack: return click(kClickBackHz, t);
        case Clip::Music: return music(t);
        case Clip::Tyres: return tyres(t);
        case Clip::Wind: return wind(t);
        case Clip::DoorHiss: return doorHiss(t);
        case Clip::IndicatorTick: return tick(t);
        case Clip::LowFuelChime: return chime(t);
        case Clip::ButtonClick: return kButtonClickLevel / kClickLevel * click(kButtonClickHz, t);
        case Clip::Silent: break;
    }
    return 0;
}

float glide(float current, float target, float maxStep) {
    return current + std::clamp(target - current, -maxStep, maxStep);
}

}  // namespace

Clip clipNamed(std::string_view name) {
    if (name == clips::Engine) return Clip::Engine;
    if (name == clips::EngineStart) return Clip::EngineStart;
    if (name == clips::Horn) return Clip::Horn;
    if (name == clips::ClickNext) return Clip::ClickNext;
    if (name == clips::ClickBack) return Clip::ClickBack;
    if (name == clips::Music) return Clip::Music;
    if (name == clips::Tyres) return Clip::Tyres;
    if (name == clips::Wind) return Clip::Wind;
    if (name == clips::DoorHiss) return Clip::DoorHiss;
    if (name == clips::IndicatorTick) return Clip::IndicatorTick;
    if (name == clips::LowFuelChime) return Clip::LowFuelChime;
    if (name == clips::ButtonClick) return Clip::ButtonClick;
    return Clip::Silent;
}

double clipLength(Clip clip) {
    switch (clip) {
        case Clip::Engine: return kEngineLoopSeconds;
        case Clip::EngineStart: return kStartSeconds;
        case Clip::Horn: return kHornSeconds;
        case Clip::ClickNext:
        case Clip::ClickBack:
        case Clip::ButtonClick: return kClickSeconds;
        case Clip::Music: return kMusicLoopSeconds;
        case Clip::Tyres: return kTyresLoopSeconds;
        case Clip::Wind: return kWindLoopSeconds;
        case Clip::DoorHiss: return kHissSeconds;
        case Clip::IndicatorTick: return kTickSeconds;
        case Clip::LowFuelChime: return kChimeSeconds;
        case Clip::Silent: break;
    }
    return 0;
}

float clipSample(Clip clip, double position, bool loop) {
    const double length = clipLength(clip);
    if (length <= 0) return 0;
    if (loop) position -= length * std::floor(position / length);
    if (position < 0 || position >= length) return 0;
    return static_cast<float>(std::clamp(generate(clip, position), -1.0, 1.0));
}

float softLimit(float sum) {
    const float magnitude = std::abs(sum);
    if (magnitude <= kLimiterKnee) return sum;
    const float bent = kLimiterKnee + (1 - kLimiterKnee) * std::tanh((magnitude - kLimiterKnee) / (1 - kLimiterKnee));
    return std::copysign(bent, sum);
}

Voice startVoice(Clip clip, bool loop, float gain, float pitch) {
    Voice v;
    v.clip = clip;
    v.loop = loop;
    v.targetGain = gain;
    v.targetPitch = pitch;
    v.gain = gain;
    v.pitch = pitch;
    return v;
}

float nextSample(Voice& voice) {
    const float target = voice.released ? 0.0f : voice.targetGain;
    voice.gain = glide(voice.gain, target, kGainStepPerSample);
    voice.pitch += (voice.targetPitch - voice.pitch) * kPitchGlidePerSample;
    const float out = voice.gain * clipSample(voice.clip, voice.position, voice.loop);
    voice.position += std::max(voice.pitch, 0.0f) / kSynthSampleRate;
    // Wrapping here keeps the position small, so hours of engine hum lose no precision.
    const double length = clipLength(voice.clip);
    if (voice.loop && length > 0) voice.position = std::fmod(voice.position, length);
    return out;
}

bool finished(const Voice& voice) {
    if (voice.released && voice.gain <= 0) return true;
    return !voice.loop && voice.position >= clipLength(voice.clip);
}

}  // namespace busrun
