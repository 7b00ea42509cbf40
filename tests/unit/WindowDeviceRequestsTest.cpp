// The real game window under a virtual display follows what the game asks
// of the device: on a 2048 MB device a low-memory warning shrinks the
// resolution to 80 %, and the window with it.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace busrun {
namespace {

TEST(GameWindow, FollowsTheResolutionTheGameAsksFor) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testkit::TempFolder folder("busrun-window-device");
    const auto dir = folder.path();
    const std::string before = (dir / "before.png").string();
    const std::string after = (dir / "after.png").string();
    {
        std::ofstream script(dir / "shrink.txt");
        script << "ads appopen fails\nprefs int PrivacyAccepted 1\nboot\nrun 2.2\nframes 3\nscreenshot " << before << "\n"
               << "device low-memory\nframes 10\nexpect screen == [1024, 576]\nscreenshot " << after << "\n";
    }
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " BUSRUN_EXE " --memory-mb 2048 --data-dir " +
                                (dir / "data").string() + " --script " + (dir / "shrink.txt").string() + " > " +
                                (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream outFile(dir / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << output;

    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(before.c_str(), &w, &h, &channels)) << output;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    ASSERT_TRUE(stbi_info(after.c_str(), &w, &h, &channels)) << output;
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 576);
}

}  // namespace
}  // namespace busrun
