#pragma once
// Plays the game in the desktop window, or its scenario in the window, as
// the command line asks; the exit status. A build without the window says
// so and asks for --headless.

namespace busrun {

struct GameOptions;

int runWindow(const GameOptions& options);

}  // namespace busrun
