#pragma once
// Sound through SDL audio, made in code: the engine hum (pitch from the
// engine sound source), the engine start, the horn, the forward and back
// click sounds, a music loop, the tyres' and the wind's rush, the door's
// hiss, the indicator's tick and the low-fuel chime. Each frame it reads the AudioSource
// components of the loaded scenes (clip name, playing, loop, volume, pitch)
// and the global AudioListener pause, and mixes what plays.
//
// The output is opened on a thread of its own, so the window never waits
// for the sound device: until it is open, update() leaves the sources be,
// and a source already playing then starts when the output does.

#include <memory>

namespace busrun {

class Runtime;

class AudioOut {
public:
    // Starts opening the default output; silent (and says so) without one.
    // Needs SDL initialised.
    AudioOut();
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Returns once the sound library has looked for a device. While it
    // looks, the standard error stream is silenced (the library writes many
    // lines of its own there when there is none), so the window waits here
    // before the game or ImGui can write or touch SDL's settings.
    void waitForProbe();

    // The output is open and playing.
    bool available() const;
    // Called once per frame on the main thread.
    void update(const Runtime& runtime);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace busrun
