#pragma once
// A sound player on an object. The frontend mixes every playing source that
// is enabled, unless the whole audio output is paused.

#include <string>

#include "platform/Reflect.h"

namespace busrun {

// The clips the window has sounds for, by name.
namespace clips {
inline constexpr const char* Engine = "engine";
inline constexpr const char* EngineStart = "engine_start";
inline constexpr const char* Horn = "horn";
inline constexpr const char* ClickNext = "click_next";
inline constexpr const char* ClickBack = "click_back";
inline constexpr const char* Music = "music";
inline constexpr const char* Tyres = "tyres";
inline constexpr const char* Wind = "wind";
inline constexpr const char* DoorHiss = "door_hiss";
inline constexpr const char* IndicatorTick = "indicator_tick";
inline constexpr const char* LowFuelChime = "low_fuel_chime";
inline constexpr const char* ButtonClick = "button_click";
}  // namespace clips

// The one listener of the game: pausing it silences every source.
struct AudioListener {
    bool paused = false;
    float volume = 1;
};

class AudioSource : public Behaviour<AudioSource> {
public:
    static constexpr const char* kClassName = "AudioSource";
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;
    float pitch = 1;

    void awake() override { if (playOnAwake) play(); }
    void onEnable() override { if (playOnAwake && !playing_) play(); }
    void onDisable() override { playing_ = false; }

    void play() { playing_ = true; playedAt_ = ++playCount_; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_ && isActiveAndEnabled(); }
    // How many times play() was called; the mixer restarts a clip when it
    // changes.
    long long playCount() const { return playedAt_; }

    static void describe(Describe<AudioSource>& d) {
        d.field("clip", &AudioSource::clip).field("loop", &AudioSource::loop).field("volume", &AudioSource::volume)
         .field("pitch", &AudioSource::pitch).property("isPlaying", &AudioSource::isPlaying)
         .property("playCount", &AudioSource::playCount)
         .operation("play", &AudioSource::play).operation("stop", &AudioSource::stop);
    }

private:
    bool playing_ = false;
    long long playCount_ = 0;
    long long playedAt_ = 0;
};

}  // namespace busrun
