/*
 * Keeps which clip plays, for how long, and how far a fade has gone. play and crossFade set this
 * state, update advances it by the frame's time while playing, and the queries derive the fade
 * from its elapsed and total seconds.
 */
#include "platform/AnimationPlayer.h"

#include <algorithm>

#include "platform/Runtime.h"

namespace busrun {

bool AnimationPlayer::knows(const std::string& name) {
    if (std::find(clips.begin(), clips.end(), name) != clips.end()) return true;
    runtime().log().line("AnimationPlayer: no clip " + name + " on " + object().path());
    return false;
}

void AnimationPlayer::play(const std::string& name) {
    if (!knows(name)) return;
    current_ = name;
    previous_.clear();
    playing_ = true;
    fadeSeconds_ = 0;
    fadeElapsed_ = 0;
    clipTime_ = 0;
}

void AnimationPlayer::crossFade(const std::string& name, float seconds) {
    if (playing_ && name == current_) return;
    if (!knows(name)) return;
    // With no fade length, or nothing playing to fade from, the clip starts at full weight.
    if (seconds <= 0 || !playing_) {
        play(name);
        return;
    }
    // A fade begun during another keeps just the latest clip as previous; the older one drops out
    // at once.
    previous_ = current_;
    current_ = name;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0;
    clipTime_ = 0;
}

void AnimationPlayer::stop() {
    playing_ = false;
    previous_.clear();
    fadeSeconds_ = 0;
    fadeElapsed_ = 0;
}

bool AnimationPlayer::isPlaying(const std::string& name) const {
    if (!playing_ || name.empty()) return false;
    return name == current_ || (fading() && name == previous_);
}

std::string AnimationPlayer::fadingClip() const { return fading() ? previous_ : std::string(); }

float AnimationPlayer::blendWeight() const {
    if (fadeSeconds_ <= 0) return 1;
    // 0.2 s into a 0.5 s fade gives 0.4.
    return std::min(1.0f, fadeElapsed_ / fadeSeconds_);
}

void AnimationPlayer::update() {
    if (!playing_) return;
    const float dt = runtime().time().deltaTime;
    clipTime_ += dt;
    // Capped at the fade's length, so the weight reaches exactly 1 and fading() turns false,
    // though previous_ still holds the old name.
    if (fadeSeconds_ > 0) fadeElapsed_ = std::min(fadeSeconds_, fadeElapsed_ + dt);
}

void AnimationPlayer::describe(Describe<AnimationPlayer>& d) {
    d.field("clips", &AnimationPlayer::clips)
     .property("currentClip", &AnimationPlayer::currentClip)
     .property("fadingClip", &AnimationPlayer::fadingClip)
     .property("blendWeight", &AnimationPlayer::blendWeight)
     .property("clipTime", &AnimationPlayer::clipTime)
     .operation("play", &AnimationPlayer::play)
     .operation("crossFade", &AnimationPlayer::crossFade)
     .operation("stop", &AnimationPlayer::stop)
     .operation("isPlaying", &AnimationPlayer::isPlaying);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(AnimationPlayer)
