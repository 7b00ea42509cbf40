/*
 * Sets the bus's looping noises from its speed on each update and ticks the indicator during hard,
 * slow turns. The static gain and pitch functions take the speed's magnitude, so reversing sounds
 * like going forward. Sound sources are optional: an unset one is skipped.
 */
#include "level/BusSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioSource.h"
#include "platform/Runtime.h"
#include "platform/vehicle/VehicleController.h"

namespace busrun {

namespace {
constexpr float kTyresLowPitch = 0.7f;
constexpr float kTyresPitchRise = 0.8f;  // added at full voice
}  // namespace

float BusSounds::tyreGain(float kmh) { return kTyresTopGain * std::clamp(std::fabs(kmh) / kTyresFullKmh, 0.0f, 1.0f); }

float BusSounds::windGain(float kmh) {
    const float share = std::clamp(std::fabs(kmh) / kWindTopKmh, 0.0f, 1.0f);
    // Squaring keeps the wind faint at low speed: 60 km/h is a share of 0.5, giving 0.25 * 0.6 =
    // 0.15.
    return kWindTopGain * share * share;
}

float BusSounds::tyrePitch(float kmh) {
    return kTyresLowPitch + kTyresPitchRise * std::clamp(std::fabs(kmh) / kTyresFullKmh, 0.0f, 1.0f);
}

void BusSounds::doorsMove() {
    if (AudioSource* s = doorSound.get()) s->play();
}

void BusSounds::update() {
    const auto* vehicle = object().get<VehicleController>();
    const float kmh = vehicle ? vehicle->speedKmh() : 0;
    if (AudioSource* s = tyreSound.get()) {
        // Volume and pitch are set before play(), so a loop starts at the level for the current
        // speed.
        s->volume = tyreGain(kmh);
        s->pitch = tyrePitch(kmh);
        if (!s->isPlaying()) s->play();
    }
    if (AudioSource* s = windSound.get()) {
        s->volume = windGain(kmh);
        if (!s->isPlaying()) s->play();
    }
    const bool wasIndicating = indicating;
    indicating = vehicle && vehicle->engineRunning && std::fabs(vehicle->steerAngle()) >= kIndicatorSteerDegrees &&
                 std::fabs(kmh) < kIndicatorBelowKmh;
    if (!indicating) return;
    // A new signal starts with a full interval, so its first tick sounds at once; later ticks wait
    // until 0.4 s has built up.
    sinceTick_ = wasIndicating ? sinceTick_ + runtime().time().deltaTime : kTickSeconds;
    if (sinceTick_ < kTickSeconds) return;
    sinceTick_ = 0;
    if (AudioSource* s = indicatorSound.get()) s->play();
}

void BusSounds::describe(Describe<BusSounds>& d) {
    d.field("tyreSound", &BusSounds::tyreSound)
     .field("windSound", &BusSounds::windSound)
     .field("doorSound", &BusSounds::doorSound)
     .field("indicatorSound", &BusSounds::indicatorSound)
     .field("indicating", &BusSounds::indicating)
     .operation("doorsMove", &BusSounds::doorsMove);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(BusSounds)
