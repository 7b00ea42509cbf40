#include "frontend/GraphicsDriverPreload.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <string>

namespace busrun {

namespace {

// The folder a loaded library came from, or "" when it cannot be told.
std::string folderOf(void* handle) {
    char origin[PATH_MAX] = {};
    if (dlinfo(handle, RTLD_DI_ORIGIN, origin) != 0) return "";
    return origin;
}

}  // namespace

GraphicsDriverPreload::GraphicsDriverPreload() : loader_(&GraphicsDriverPreload::load) {}

GraphicsDriverPreload::~GraphicsDriverPreload() { loader_.join(); }

void GraphicsDriverPreload::load() {
    // What SDL opens for an OpenGL window on X11, then the vendor library
    // the GL dispatcher opens for Mesa.
    if (!dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL)) return;
    void* mesa = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!mesa) return;
    // Mesa keeps its drivers in dri/ beside its libraries, every hardware
    // driver the same file as the software one under another name, and
    // opens them with these flags.
    const std::string folder = folderOf(mesa);
    if (folder.empty()) return;
    dlopen((folder + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
}

}  // namespace busrun
