#pragma once
// The desktop game: a resizable window with an OpenGL 3.3 core context in
// which the runtime's scenes are drawn, their screens shown with Dear ImGui,
// input taken and sound played. F11 toggles fullscreen, F12 writes a
// screenshot to the data folder; losing focus or being minimised tells the
// game it went to the background, F5 reads the current scene's screen files
// anew (see WindowOptions::reloadScreens). Closing the window saves the
// settings.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace busrun {

class Runtime;

// A scripted run that the app hands the window: it plays its script,
// calling afterFrame with the frame's seconds after every frame it ran and
// shoot for every picture it asks for, and returns the exit status.
using ScriptedRun = std::function<int(const std::function<void(double)>& afterFrame,
                                      const std::function<void(const std::string&)>& shoot)>;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::filesystem::path dataDir;  // where F12 writes screenshots
    std::vector<std::pair<double, std::string>> screenshotsAt;  // seconds of run time, file
    std::optional<double> quitAfter;                             // seconds of run time
    // Readies the game: run on a thread of its own while the window and its
    // graphics context are made, and done (its exception passed on) before
    // the window touches the runtime.
    std::function<void()> setUp;
    std::function<void()> boot;   // puts the game's first scene up
    std::function<void()> reloadScreens;  // F5: the current scene built again from its screen files
    ScriptedRun script;           // set: the window plays it instead of booting
    bool stats = false;  // print frames per second when the window closes
    std::optional<bool> shadows;  // always, never; unset: as the preset has them
};

// No display, no OpenGL 3.3: the message says what to run instead.
struct NoWindow : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class GameWindow {
public:
    GameWindow(Runtime& runtime, WindowOptions options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Boots the game (or runs the script) until the window closes; the
    // exit status.
    int run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace busrun
