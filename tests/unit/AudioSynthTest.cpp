/*
 * Renders the synthesised sounds into vectors of samples and measures those, so each expectation
 * is about what would be heard and not about how the sound is made. Most tests start a voice, step
 * it with nextSample as the mixer does, and hand the result to three measures: zero crossings for
 * frequency, peak for loudness and silence, and largest step for clicks. A few ask clipSample
 * directly, which leaves out the voice with its gain and release. Stepping changes the voice, so
 * the order of calls within a test matters.
 */
#include "frontend/AudioSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace busrun;

namespace {

constexpr double kSamplePeriod = 1.0 / kSynthSampleRate;

// What a voice plays over seconds, through the same stepping the mixer uses.
std::vector<float> render(Voice voice, double seconds) {
    // The cast drops a fraction of a sample, so the vector can be one sample shorter than the time
    // asked for.
    std::vector<float> out(static_cast<std::size_t>(seconds * kSynthSampleRate));
    // The voice came in by value, so stepping it here leaves the caller's own voice where it was.
    // A one-shot is stepped on past its end, which is how the tests get to see the silence after
    // it.
    for (float& s : out) s = nextSample(voice);
    return out;
}

std::vector<float> render(Clip clip, bool loop, float pitch, double seconds) {
    return render(startVoice(clip, loop, 1, pitch), seconds);
}

// Upward zero crossings a second: the dominant frequency of a tone.
double crossingsPerSecond(const std::vector<float>& samples) {
    // Only a step from negative to zero or above counts, so a simple tone gives one crossing a
    // cycle. A sample of exactly zero is not counted twice: -0.1, 0, 0.1 crosses once, at the 0.
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
    // Divides by the length in seconds: 90 crossings in two seconds give 45. The samples must not
    // be empty, as 0 / 0.0 is not a number.
    return crossings / (samples.size() * kSamplePeriod);
}

// A from at or beyond the end gives 0, the same as silence, so a test for silence has to render
// well past the point it starts from.
float peak(const std::vector<float>& samples, std::size_t from = 0) {
    float p = 0;
    for (std::size_t i = from; i < samples.size(); ++i) p = std::max(p, std::abs(samples[i]));
    return p;
}

float largestStep(const std::vector<float>& samples, std::size_t from = 1) {
    float step = 0;
    // Starts at 1 at the earliest because each sample is compared with the one before it, and
    // index 0 has none.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < samples.size(); ++i)
        step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    return step;
}

std::size_t samplesAt(double seconds) { return static_cast<std::size_t>(seconds * kSynthSampleRate); }

}  // namespace

TEST(AudioSynth, ClipNamesOfTheScenesAreKnownAndOthersSilent) {
    EXPECT_EQ(clipNamed("engine"), Clip::Engine);
    EXPECT_EQ(clipNamed("engine_start"), Clip::EngineStart);
    EXPECT_EQ(clipNamed("horn"), Clip::Horn);
    EXPECT_EQ(clipNamed("click_next"), Clip::ClickNext);
    EXPECT_EQ(clipNamed("click_back"), Clip::ClickBack);
    EXPECT_EQ(clipNamed("music"), Clip::Music);
    EXPECT_EQ(clipNamed("boing"), Clip::Silent);
    EXPECT_EQ(peak(render(Clip::Silent, true, 1, 0.1)), 0.0f);
}

TEST(AudioSynth, EngineHumIsLowAndRisesWithPitch) {
    const double idle = crossingsPerSecond(render(Clip::Engine, true, 1.0f, 2.0));
    const double revving = crossingsPerSecond(render(Clip::Engine, true, 1.8f, 2.0));
    EXPECT_GE(idle, 35);
    EXPECT_LE(idle, 90);
    // The crossings must scale with the pitch: an idle of 50 a second has to become 82.5 to 97.5.
    EXPECT_NEAR(revving / idle, 1.8, 0.15);
}

TEST(AudioSynth, EngineStartWhirrsForAboutASecondAndRises) {
    const std::vector<float> start = render(Clip::EngineStart, false, 1, 1.5);
    // Two windows of 0.3 seconds each, one from either half of the whirr, so the rates compare
    // like with like.
    const std::vector<float> early(start.begin() + samplesAt(0.05), start.begin() + samplesAt(0.35));
    const std::vector<float> late(start.begin() + samplesAt(0.55), start.begin() + samplesAt(0.85));
    EXPECT_GT(crossingsPerSecond(late), 1.3 * crossingsPerSecond(early));
    EXPECT_GT(peak(early), 0.1f);
    EXPECT_EQ(peak(start, samplesAt(1.0) + 1), 0.0f);  // + 1: the last sample of the second
}

TEST(AudioSynth, HornSoundsForAboutFourTenthsThenStops) {
    Voice horn = startVoice(Clip::Horn, false, 1, 1);
    // The limit of two seconds ends the loop even if the voice never finishes, and the length
    // check then fails instead of the test hanging.
    std::vector<float> played;
    while (!finished(horn) && played.size() < samplesAt(2.0)) played.push_back(nextSample(horn));
    EXPECT_NEAR(played.size() * kSamplePeriod, 0.4, 0.02);
    EXPECT_GT(peak(played), 0.3f);
    EXPECT_EQ(clipSample(Clip::Horn, 0.41, false), 0.0f);
}

TEST(AudioSynth, ClicksAreShortTicksAndForwardIsHigher) {
    const std::vector<float> next = render(Clip::ClickNext, false, 1, 0.2);
    const std::vector<float> back = render(Clip::ClickBack, false, 1, 0.2);
    for (const auto* click : {&next, &back}) {
        EXPECT_GT(peak(*click), 0.1f);
        EXPECT_EQ(peak(*click, samplesAt(0.05)), 0.0f);
    }
    // Only the tick itself is measured: the silence after it would add time but no crossings and
    // pull the rate down.
    const std::vector<float> nextTick(next.begin(), next.begin() + samplesAt(0.03));
    const std::vector<float> backTick(back.begin(), back.begin() + samplesAt(0.03));
    EXPECT_GT(crossingsPerSecond(nextTick), 1.3 * crossingsPerSecond(backTick));
}

// Across the loop point a loop steps no more than it does inside the loop.
TEST(AudioSynth, LoopsCloseWithoutASeam) {
    for (Clip clip : {Clip::Music, Clip::Engine}) {
        const double length = clipLength(clip);
        std::vector<float> loop;
        for (double t = 0; t < length; t += kSamplePeriod) loop.push_back(clipSample(clip, t, false));
        // The jump heard when the loop starts again, from its last sample back to its first.
        const float seam = std::abs(clipSample(clip, 0, false) - loop.back());
        EXPECT_LE(seam, 1.5f * largestStep(loop)) << static_cast<int>(clip);
        // A silent loop would have no seam and no steps and pass the check above, so the loop must
        // also be audible.
        EXPECT_GT(peak(loop), 0.1f);
    }
    EXPECT_GE(clipLength(Clip::Music), 3.0);
}

TEST(AudioSynth, EverySampleStaysInFullScale) {
    for (Clip clip : {Clip::Engine, Clip::EngineStart, Clip::Horn, Clip::ClickNext, Clip::ClickBack, Clip::Music})
        for (float pitch : {0.5f, 1.0f, 1.8f}) {
            // Dividing by the pitch plays the clip through once at each speed: a clip of one
            // second needs two seconds at pitch 0.5.
            const std::vector<float> samples = render(clip, true, pitch, clipLength(clip) / pitch);
            EXPECT_LE(peak(samples), 1.0f) << static_cast<int>(clip);
            // Needs its own check because peak passes over such values: std::max(p, NaN) returns
            // p.
            EXPECT_TRUE(std::none_of(samples.begin(), samples.end(), [](float s) { return std::isnan(s); }));
        }
    // Quiet samples pass unchanged and loud ones stay within 1 either way, yet 1.2 still comes out
    // above 1.0, so the limit bends the curve and does not cut it flat.
    EXPECT_FLOAT_EQ(softLimit(0.5f), 0.5f);
    EXPECT_LE(softLimit(10.0f), 1.0f);
    EXPECT_GE(softLimit(-10.0f), -1.0f);
    EXPECT_GT(softLimit(1.2f), softLimit(1.0f));
}

TEST(AudioSynth, AReleasedVoiceFadesOutWithoutAClick) {
    Voice engine = startVoice(Clip::Engine, true, 1, 1);
    for (std::size_t i = 0; i < samplesAt(0.3); ++i) nextSample(engine);
    const float before = std::abs(nextSample(engine));
    engine.released = true;
    std::vector<float> fade{before};
    while (!finished(engine) && fade.size() < samplesAt(1.0)) fade.push_back(nextSample(engine));
    // The 5 ms of slack cover the sample taken before the release and the rounding to whole
    // samples.
    EXPECT_LE(fade.size() * kSamplePeriod, kReleaseSeconds + 0.005);
    EXPECT_LT(largestStep(fade), 0.02f);
    EXPECT_LT(std::abs(fade.back()), 0.01f);
}

TEST(AudioSynth, VolumeChangesGlide) {
    Voice music = startVoice(Clip::Music, true, 1, 1);
    for (std::size_t i = 0; i < samplesAt(0.5); ++i) nextSample(music);
    // Only the target changes here. The gain itself must still be near 1 a sample later, and reach
    // exactly 0 within the release time.
    music.targetGain = 0;
    nextSample(music);
    EXPECT_GT(music.gain, 0.9f);
    for (std::size_t i = 0; i < samplesAt(kReleaseSeconds); ++i) nextSample(music);
    EXPECT_EQ(music.gain, 0.0f);
    // Turning a voice down to nothing does not end it, unlike releasing it.
    EXPECT_FALSE(finished(music));
}

// The road and cab sounds: each known by its name, the loops seamless at
// their wrap, the one-shots audible and then silent.
TEST(AudioSynth, TheRoadAndCabSoundsPlay) {
    const struct {
        const char* name;
        Clip clip;
        bool loop;
    } cases[] = {{"tyres", Clip::Tyres, true},           {"wind", Clip::Wind, true},
                 {"door_hiss", Clip::DoorHiss, false},   {"indicator_tick", Clip::IndicatorTick, false},
                 {"low_fuel_chime", Clip::LowFuelChime, false}, {"button_click", Clip::ButtonClick, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(clipNamed(c.name), c.clip) << c.name;
        const double length = clipLength(c.clip);
        ASSERT_GT(length, 0) << c.name;
        // Twice the length takes a loop over its wrap and leaves a one-shot a full length in which
        // it must be silent.
        const std::vector<float> pass = render(c.clip, c.loop, 1, 2 * length);
        EXPECT_GT(peak(pass), 0.05f) << c.name << " is heard";
        EXPECT_LE(peak(pass), 1.0f) << c.name;
        if (c.loop)
            EXPECT_LT(std::abs(clipSample(c.clip, length - 1.0 / kSynthSampleRate, true) - clipSample(c.clip, 0, true)), 0.05f)
                << c.name << " joins up at its loop point";
        else
            EXPECT_EQ(peak(pass, samplesAt(length) + 1), 0.0f) << c.name << " ends";
    }
}
