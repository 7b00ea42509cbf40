#pragma once
// How the menu's and the start-up's components reach what the scene may or
// may not hold: objects, the click sounds and the coin display. An absent
// one is skipped.

#include "platform/Object.h"

namespace busrun {

namespace menu {

void playNextSound();
void playBackSound();
// Every coin display shows the wallet again (the level reward panel's coin
// display, where the scene has one).
void refreshCoins();

}  // namespace menu
}  // namespace busrun
