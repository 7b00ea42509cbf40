#pragma once
// A player of named animation clips, one at a time, with cross-fades: the
// clip faded to is current at once and its blend weight climbs from 0 to 1
// over the fade, in game time, while the previous clip fades out under it.
// The renderer poses the object from the current clip, the clip fading out,
// the weight and the time into the current clip.

#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace busrun {

class AnimationPlayer : public Behaviour<AnimationPlayer> {
public:
    static constexpr const char* kClassName = "AnimationPlayer";

    // The clips this player has; others are refused.
    std::vector<std::string> clips;

    void play(const std::string& name);
    // Fading to the clip that already plays carries on as it was.
    void crossFade(const std::string& name, float seconds);
    void stop();

    bool isPlaying(const std::string& name) const;
    const std::string& currentClip() const { return current_; }
    // The clip fading out, or empty when no fade runs.
    std::string fadingClip() const;
    float blendWeight() const;
    // Game seconds since the current clip began.
    float clipTime() const { return clipTime_; }

    void update() override;

    static void describe(Describe<AnimationPlayer>& d);

private:
    // True for one of clips; logs the name it does not know.
    bool knows(const std::string& name);
    bool fading() const { return playing_ && blendWeight() < 1; }

    std::string current_;
    std::string previous_;
    bool playing_ = false;
    float fadeSeconds_ = 0;
    float fadeElapsed_ = 0;
    float clipTime_ = 0;
};

}  // namespace busrun
