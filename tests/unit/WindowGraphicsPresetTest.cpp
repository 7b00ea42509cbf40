/*
 * Checks how a renderer's name and a core count choose the graphics preset, and that the count
 * follows the affinity of the thread that asks.
 */
#include "frontend/GraphicsPreset.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

using namespace busrun;

// Two and three cores pin the boundary between Plain and Frugal. The graphics cards get Full even
// with one core, so the count matters only for software renderers.
TEST(GraphicsPreset, SoftwareRenderersOnTwoCoresOrFewerGetThePlainestLook) {
    const struct {
        const char* renderer;
        int cores;
        GraphicsPreset preset;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1, GraphicsPreset::Plain},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 2, GraphicsPreset::Plain},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 3, GraphicsPreset::Frugal},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 15, GraphicsPreset::Frugal},
        {"Google SwiftShader", 2, GraphicsPreset::Plain},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 1, GraphicsPreset::Full},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", 16, GraphicsPreset::Full},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choosePreset(c.renderer, c.cores), c.preset) << c.renderer << " on " << c.cores << " cores";
}

// The count follows the affinity, as taskset sets it, not the machine's size.
TEST(GraphicsPreset, UsableCoresFollowsTheAffinity) {
    const int all = usableCores();
    ASSERT_GE(all, 1);
    int pinned = 0;
    // On Linux, sched_setaffinity with 0 changes only the calling thread, so the pinning ends with
    // this thread. A failed ASSERT leaves just the lambda; pinned then stays 0 and the check after
    // join() fails too.
    std::thread([&pinned] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
        int first = 0;
        while (!CPU_ISSET(first, &allowed)) ++first;
        // The core is taken from the allowed set because core 0 may not be in it.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        pinned = usableCores();
    }).join();
    EXPECT_EQ(pinned, 1);
    // The test's own thread was never pinned, so its count must be unchanged.
    EXPECT_EQ(usableCores(), all);
}
