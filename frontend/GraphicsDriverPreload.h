#pragma once

// Loads the system's OpenGL driver on a thread of its own, so that the
// window, which needs it, finds it already in memory. Loading the driver is
// most of a window's start (the software renderer alone brings a compiler
// with it), and SDL would load it on the main thread only once the display
// is set up.
//
// It loads what the window would load anyway: the GL library and, where it
// is Mesa's, Mesa's driver file beside it, opened as Mesa opens it. On a
// system without them it does nothing, and the window loads what it finds as
// before. The libraries stay loaded while it lives.

#include <thread>
#include <vector>

namespace busrun {

class GraphicsDriverPreload {
public:
    GraphicsDriverPreload();  // starts loading
    ~GraphicsDriverPreload();  // waits for the loading, then lets go of its hold on the libraries
    GraphicsDriverPreload(const GraphicsDriverPreload&) = delete;
    GraphicsDriverPreload& operator=(const GraphicsDriverPreload&) = delete;

private:
    void load();

    std::vector<void*> handles_;  // written by the loading thread only, read after it ends
    std::thread loader_;
};

}  // namespace busrun
