/*
 * Steps a value by each frame's deltaTime; play() with no duration, update() and finish() all end
 * in arrive(), whereas stop() drops both handlers uncalled.
 */
#include "platform/Tween.h"

#include "platform/Runtime.h"

namespace busrun {

void Tween::play(float from, float to, float seconds, Apply apply, Done done) {
    from_ = from;
    to_ = to;
    seconds_ = seconds;
    elapsed_ = 0;
    apply_ = std::move(apply);
    done_ = std::move(done);
    playing_ = true;
    if (apply_) apply_(from_);
    if (seconds_ <= 0) arrive();
}

void Tween::stop() {
    playing_ = false;
    apply_ = {};
    done_ = {};
}

void Tween::finish() {
    if (playing_) arrive();
}

void Tween::update() {
    if (!playing_) return;
    elapsed_ += runtime().time().deltaTime;
    if (elapsed_ >= seconds_) {
        arrive();
        return;
    }
    // Linear: from 10 to 20 over 2 seconds, 0.5 seconds in, gives 10 + 10 * 0.25 = 12.5.
    if (apply_) apply_(from_ + (to_ - from_) * (elapsed_ / seconds_));
}

void Tween::arrive() {
    // Cleared before the handlers run, so a play() made inside one is not switched off again here.
    playing_ = false;
    // The handlers may start the next tween on this one.
    Apply apply = std::move(apply_);
    Done done = std::move(done_);
    apply_ = {};
    done_ = {};
    if (apply) apply(to_);
    if (done) done();
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Tween)
