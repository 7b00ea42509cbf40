// The road's noises as the bus speeds up: silent at rest, never quieter at
// a higher speed, the wind far behind the tyres in town and catching up on
// the open road, and neither past its top, backwards the same as forwards.

#include <gtest/gtest.h>

#include "level/BusSounds.h"

namespace busrun {
namespace {

TEST(BusSounds, TheTyresAndTheWindRiseWithSpeed) {
    EXPECT_EQ(BusSounds::tyreGain(0), 0);
    EXPECT_EQ(BusSounds::windGain(0), 0);
    float tyres = 0, wind = 0, pitch = 0;
    for (float kmh = 5; kmh <= 200; kmh += 5) {
        EXPECT_GE(BusSounds::tyreGain(kmh), tyres) << kmh;
        EXPECT_GE(BusSounds::windGain(kmh), wind) << kmh;
        EXPECT_GE(BusSounds::tyrePitch(kmh), pitch) << kmh;
        tyres = BusSounds::tyreGain(kmh);
        wind = BusSounds::windGain(kmh);
        pitch = BusSounds::tyrePitch(kmh);
        EXPECT_LE(tyres, BusSounds::kTyresTopGain);
        EXPECT_LE(wind, BusSounds::kWindTopGain);
        EXPECT_EQ(BusSounds::tyreGain(-kmh), tyres);
        EXPECT_EQ(BusSounds::windGain(-kmh), wind);
    }
    // In town the tyres carry the sound; at 100 km/h the wind is as loud.
    EXPECT_LT(BusSounds::windGain(30), BusSounds::tyreGain(30) / 4);
    EXPECT_GT(BusSounds::windGain(100), BusSounds::tyreGain(100) * 0.8f);
}

}  // namespace
}  // namespace busrun
