#pragma once
// Sound through SDL audio, made in code: the engine hum (pitch from the
// engine sound source), the engine start, the horn, the forward and back
// click sounds, a music loop, the tyres' and the wind's rush, the door's
// hiss, the indicator's tick and the low-fuel chime. Each frame it reads the AudioSource
// components of the loaded scenes (clip name, playing, loop, volume, pitch)
// and the global AudioListener pause, and mixes what plays.

#include <memory>

namespace busrun {

class Runtime;

class AudioOut {
public:
    AudioOut();   // opens the default output; silent (and says so) without one
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    bool available() const;
    // Called once per frame on the main thread.
    void update(const Runtime& runtime);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace busrun
