/*
 * Runs renderer names through drawsOnProcessor(). The AMD name holds "LLVM" as llvmpipe's does, so
 * that word alone must not decide, and an empty name counts as not drawing on the processor.
 */
#include "frontend/GraphicsDriver.h"

#include <gtest/gtest.h>

using namespace busrun;

TEST(GraphicsDriver, OnlyTheDriversThatDrawOnTheProcessorAreTakenForThem) {
    const struct {
        const char* name;
        bool onProcessor;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer (swrast)", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(drawsOnProcessor(c.name), c.onProcessor) << c.name;
}
