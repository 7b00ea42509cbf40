#pragma once
// The face of a round speed-limit sign: a red rim, a white disc and the
// limit in black digits, each digit drawn as the bars of a seven-bar
// figure. The face looks along the holder's -z, towards traffic that
// drives along +z; digits read left to right along +x.
//
// Under the holder: "Face" with "Rim", "Disc" and "Digits", whose child k
// is the k-th digit from the left ("Digit0", ...), holding one box for
// each lit bar, named by the bar's letter:
//     a          a top, b upper right, c lower right, d bottom,
//   f   b        e lower left, f upper left, g middle
//     g
//   e   c
//     d

#include <string>

#include "platform/Color.h"
#include "platform/Math.h"

namespace busrun {

class Object;

namespace scenes {

struct SpeedSignLook {
    float diameter = 1;   // m, of the rim
    float thickness = 0;  // m, of the plate the face covers
    Color rim, disc, digits;
};

// The bars lit for a digit 0 to 9, as letters "a" to "g".
std::string litBars(int digit);

// Builds the face for kmh (a whole number from 0 on) centred on the holder.
Object& buildSpeedSignFace(Object& holder, int kmh, const SpeedSignLook& look);

}  // namespace scenes
}  // namespace busrun
