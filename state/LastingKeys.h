#pragma once
// The saved keys that hold what the player earned or paid for: story
// progress, coins, buses and the purchases of offers. A save that carries
// one reaches the disk before the game shows its result, so a power cut
// right after cannot take it back.

#include <string>

namespace busrun::keys {

bool lasting(const std::string& key);

}  // namespace busrun::keys
