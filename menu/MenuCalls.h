#pragma once
// How the menu's components reach what other parts of the game put in the
// scene: the click sounds, and operations of classes that may be absent
// from a scene (the bus store, the coin display). An absent one is skipped.

#include <string>

namespace busrun {

class Runtime;

namespace menu {

void playNextSound();
void playBackSound();

// Runs the public operation (no arguments) of the first live component of
// className; false when there is none or it has no such operation.
bool callOperation(Runtime& runtime, const std::string& className, const std::string& operation);

}  // namespace menu
}  // namespace busrun
