#pragma once
// Every coin display shows the wallet again (the level reward panel's coin
// display, where the scene has one).

namespace busrun::links {

void refreshCoins();

}  // namespace busrun::links
