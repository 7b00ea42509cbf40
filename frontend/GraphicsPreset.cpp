#include "frontend/GraphicsPreset.h"

#include <sched.h>

#include <thread>

#include "frontend/GraphicsDriver.h"

namespace busrun {

namespace {

// A software renderer with this few cores cannot afford the painted materials.
constexpr int kPlainCores = 2;

}  // namespace

GraphicsPreset choosePreset(std::string_view rendererName, int cores) {
    if (!drawsOnProcessor(rendererName)) return GraphicsPreset::Full;
    return cores <= kPlainCores ? GraphicsPreset::Plain : GraphicsPreset::Frugal;
}

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    const unsigned known = std::thread::hardware_concurrency();
    return known > 0 ? static_cast<int>(known) : 1;
}

}  // namespace busrun
