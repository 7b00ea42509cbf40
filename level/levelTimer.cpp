/*
 * Counts the current level's time down each frame, shows it, and fails the level through
 * GameManagerU once it reaches zero. The times sit in ten separate fields, and timeOf() turns a
 * level number into its field, or null for an untimed level; the other methods build on that
 * lookup. timeup and the manager's LevelFailBool together keep one time-out from being reported
 * again every frame.
 */
#include "level/levelTimer.h"

#include <cmath>
#include <string>
#include <utility>

#include "level/GameManagerU.h"
#include "level/CurrentPlay.h"
#include "platform/Runtime.h"
#include "platform/ui/Text.h"

namespace busrun {

const float* levelTimer::timeOf(int level) const {
    const float* fields[] = {&level21, &level22, &level23, &level24, &level25,
                             &level26, &level27, &level28, &level29, &level30};
    if (level < kFirstTimedLevel || level > kLastTimedLevel) return nullptr;
    // The fields are listed in level order: level 25 gives index 25 - 21 = 4, which is level25.
    // The range check above keeps the index within the ten.
    return fields[level - kFirstTimedLevel];
}

// Shares the const lookup; the cast only takes off the const that as_const put on, as the object
// is not const here.
float* levelTimer::timeOf(int level) { return const_cast<float*>(std::as_const(*this).timeOf(level)); }

bool levelTimer::counts() const {
    return level::currentMode() != GameMode::BET_MODE && timeOf(level::currentLevel()) != nullptr;
}

// counts() has to come first: it rules out the levels for which timeOf() gives null.
bool levelTimer::timedOut() const { return counts() && *timeOf(level::currentLevel()) <= 0; }

void levelTimer::AddTimer() {
    // Refills all ten levels, not only the one being played.
    for (int level = kFirstTimedLevel; level <= kLastTimedLevel; ++level)
        *timeOf(level) = kFullTime[static_cast<std::size_t>(level - kFirstTimedLevel)];
    // A refilled countdown that runs out again fails the level again.
    timeup = false;
}

void levelTimer::start() { timeup = false; }

void levelTimer::update() {
    GameManagerU* gm = GameManagerU::instance.get();
    // A level already won loses no more time and cannot fail late.
    if (gm && gm->levelSuccess) return;
    if (level::currentMode() == GameMode::BET_MODE) {
        // The bet run's own countdown is the one on screen.
        object().setActive(false);
        return;
    }
    const int level = level::currentLevel();
    float* left = timeOf(level);
    if (!left) return;
    *left -= runtime().time().deltaTime;
    if (Text* label = text.get()) {
        // Cut off, not rounded: 59.9 seconds left reads "59s", and "0s" shows during the last
        // second before the level fails.
        label->text = std::to_string(static_cast<long long>(std::trunc(*left))) + "s";
        label->color = Color::red();
    }
    // Once run out, the time-out's failure stands until time is added: a
    // way back into the level that adds none (a fuel revive) fails again.
    const bool failureStands = !gm || gm->LevelFailBool;
    // With no manager the failure counts as standing, so timeup alone lets the lines below run
    // just once until AddTimer() or start() clears it.
    if (*left > 0 || (timeup && failureStands)) return;
    if (gm) {
        gm->LevelFailBool = true;
        gm->showLevelFailed();
    }
    timeup = true;
    if (level == 29) runtime().log().line("timeup");
}

void levelTimer::describe(Describe<levelTimer>& d) {
    d.field("text", &levelTimer::text)
     .field("level21", &levelTimer::level21).field("level22", &levelTimer::level22)
     .field("level23", &levelTimer::level23).field("level24", &levelTimer::level24)
     .field("level25", &levelTimer::level25).field("level26", &levelTimer::level26)
     .field("level27", &levelTimer::level27).field("level28", &levelTimer::level28)
     .field("level29", &levelTimer::level29).field("level30", &levelTimer::level30)
     .field("timeup", &levelTimer::timeup)
     .operation("AddTimer", &levelTimer::AddTimer);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(levelTimer)
