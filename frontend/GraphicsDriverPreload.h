#pragma once

// Loads the system's OpenGL driver on a thread of its own, so that the
// window, which needs it, finds it already in memory. Loading the driver is
// much of a window's start (the software renderer alone brings a compiler
// with it), and SDL would load it on the main thread only once the display
// is set up.
//
// It loads what the window would load anyway: the GL library and, where it
// is Mesa's, Mesa's driver file beside it, opened as Mesa opens it. On a
// system without them it does nothing, and the window loads what it finds as
// before. What it loaded stays loaded for the rest of the process, as the
// window's driver would: it is not worth taking apart before the process
// ends, and a leak report can then still name the library a block came from.

#include <thread>

namespace busrun {

class GraphicsDriverPreload {
public:
    GraphicsDriverPreload();   // starts loading
    ~GraphicsDriverPreload();  // waits for the loading to end
    GraphicsDriverPreload(const GraphicsDriverPreload&) = delete;
    GraphicsDriverPreload& operator=(const GraphicsDriverPreload&) = delete;

private:
    static void load();

    std::thread loader_;
};

}  // namespace busrun
