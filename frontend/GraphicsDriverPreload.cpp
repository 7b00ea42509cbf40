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

GraphicsDriverPreload::GraphicsDriverPreload() : loader_([this] { load(); }) {}

GraphicsDriverPreload::~GraphicsDriverPreload() {
    loader_.join();
    for (void* handle : handles_) dlclose(handle);
}

void GraphicsDriverPreload::load() {
    // What SDL opens for an OpenGL window on X11, and the vendor library the
    // GL dispatcher then opens for Mesa.
    for (const char* library : {"libGL.so.1", "libGLX_mesa.so.0"}) {
        if (void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL)) handles_.push_back(handle);
    }
    if (handles_.size() < 2) return;
    // Mesa keeps its drivers in dri/ beside its libraries, every hardware
    // driver the same file as the software one under another name; it opens
    // them with these flags.
    const std::string folder = folderOf(handles_.back());
    if (folder.empty()) return;
    const std::string driver = folder + "/dri/swrast_dri.so";
    if (void* handle = dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL)) handles_.push_back(handle);
}

}  // namespace busrun
