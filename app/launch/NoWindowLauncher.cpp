#include "app/launch/WindowLauncher.h"

#include <iostream>

namespace busrun {

// The exit status of a start that finds no window to open.
constexpr int kNoWindow = 3;

int runWindow(const GameOptions&) {
    std::cerr << "busrun: this build has no window (configured with -DBUSRUN_WINDOW=OFF); run it with --headless\n";
    return kNoWindow;
}

}  // namespace busrun
