#pragma once
// The scenario runner's words for a settings file that stops taking saves
// while the game runs, as a full disk does:
//
//   saves refuse    every later save fails ("database or disk is full")
//   saves accept    saves work again

#include <string>
#include <vector>

namespace busrun {

class Runtime;

namespace scenario {

// Throws std::invalid_argument for words it does not know.
void savesCommand(Runtime& runtime, const std::vector<std::string>& words);

}  // namespace scenario
}  // namespace busrun
