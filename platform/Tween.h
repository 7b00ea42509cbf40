#pragma once
// A value moved from one number to another over a number of seconds of game
// time (so it slows down and stops with the time scale), handed each frame to
// whoever asked for it, with a call once it arrives. One tween runs at a time
// on its object: starting another replaces the running one, whose completion
// is then never called.

#include <functional>

#include "platform/Reflect.h"

namespace busrun {

class Tween : public Behaviour<Tween> {
public:
    static constexpr const char* kClassName = "Tween";
    using Apply = std::function<void(float)>;
    using Done = std::function<void()>;

    // Moves from `from` to `to` linearly over seconds; apply sees `from` at
    // once and `to` on the frame the time is up, then done runs. A duration
    // of 0 or less arrives at once.
    void play(float from, float to, float seconds, Apply apply, Done done = {});
    // Stops where it is; done is not called.
    void stop();
    // Arrives now, as if the time were up: apply sees `to`, then done runs.
    void finish();

    bool playing() const { return playing_; }
    float elapsed() const { return elapsed_; }

    void update() override;

    static void describe(Describe<Tween>& d) {
        d.property("playing", &Tween::playing).property("elapsed", &Tween::elapsed).operation("stop", &Tween::stop);
    }

private:
    void arrive();

    float from_ = 0, to_ = 0, seconds_ = 0, elapsed_ = 0;
    bool playing_ = false;
    Apply apply_;
    Done done_;
};

}  // namespace busrun
