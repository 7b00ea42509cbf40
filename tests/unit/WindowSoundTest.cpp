// The window without a sound device: the game plays on in silence and says
// so in one line of its own, not in the sound library's many lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"

namespace busrun {
namespace {

TEST(GameWindow, WithoutASoundDeviceOneLineSaysSo) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testkit::TempFolder folder("busrun-sound");
    const auto dir = folder.path();
    // A device that exists nowhere, so the test means the same on a machine
    // with sound.
    const std::string command = "SDL_AUDIODRIVER=alsa AUDIODEV=busrun-no-such-device ASAN_OPTIONS=detect_leaks=0 "
                                "xvfb-run -a -s '-screen 0 1280x720x24' " BUSRUN_EXE " --data-dir " +
                                (dir / "data").string() + " --quit-after 0.5 > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(dir / "out.txt");
    // Besides the line that names the graphics driver and its preset.
    std::vector<std::string> lines;
    std::ostringstream all;
    for (std::string line; std::getline(file, line);) {
        all << line << '\n';
        if (line.rfind("busrun: drawing with ", 0) != 0) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u) << all.str();
    EXPECT_EQ(lines[0].rfind("busrun: no sound device; playing without sound", 0), 0u) << all.str();
}

}  // namespace
}  // namespace busrun
