#pragma once
// Facts about the device the game runs on. The desktop frontend fills them
// from the machine and the window; headless runs set them from the command
// line.

#include <string>
#include <vector>

#include "platform/Event.h"

namespace busrun {

struct Device {
    int systemMemoryMB = 8192;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool fullscreen = false;
    // The size the screens are laid out at: the window's drawable size, or
    // the reference screen in headless runs.
    int viewWidth = 1280;
    int viewHeight = 720;
    // Asked by the game so the display does not dim while it runs.
    bool keepScreenOn = false;

    // Graphics quality presets, lowest first, and the one in use.
    std::vector<std::string> qualityNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int qualityLevel = 3;

    void setQualityLevel(int level);
    // The game asks for a resolution; the window follows when there is one.
    void setResolution(int width, int height, bool full);
    // How many resolutions the game has asked for: the window applies each
    // new request once.
    int resolutionRequests = 0;
    // The game asks to close; the window closes at the end of the frame.
    bool quitRequested = false;
    void quit() { quitRequested = true; }

    // Raised when the system reports that memory runs low.
    Event<> lowMemory;
    // Raised when the game goes to the background (true: the window lost
    // focus or was minimised) and when it comes back (false).
    Event<bool> applicationPause;
};

// Keys and buttons the game reads by their meaning. A press is seen for one
// frame: the frame after it happened.
class Input {
public:
    void pressBack() { backQueued_ = true; }
    bool backKeyDown() const { return backThisFrame_; }

    void beginFrame() {
        backThisFrame_ = backQueued_;
        backQueued_ = false;
    }

private:
    bool backQueued_ = false;
    bool backThisFrame_ = false;
};

}  // namespace busrun
