// The real game window under a virtual display: it boots into a level and
// shows the briefing, the driving screen with the engine running and the
// pause screen, each a real picture that differs from the others where
// their screens differ; and every screen a player meets, at each window
// size, laid out without a fault and drawn as a real picture.

#include <gtest/gtest.h>
#include <sched.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"

namespace busrun {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    explicit Picture(const std::string& file) {
        int channels = 0;
        pixels.reset(stbi_load(file.c_str(), &width, &height, &channels, 3));
    }
    explicit operator bool() const { return pixels != nullptr; }

    // Brightness spread over a region (x0, y0 from the top left, in 0..1).
    double spread(double x0, double y0, double x1, double y1) const {
        double sum = 0, squares = 0;
        long n = 0;
        forEach(x0, y0, x1, y1, [&](const unsigned char* p) {
            const double v = (p[0] + p[1] + p[2]) / 3.0;
            sum += v;
            squares += v * v;
            ++n;
        });
        const double mean = sum / static_cast<double>(n);
        return std::sqrt(std::max(0.0, squares / static_cast<double>(n) - mean * mean));
    }

    // Mean difference per channel from another picture over a region.
    double differenceFrom(const Picture& other, double x0, double y0, double x1, double y1) const {
        double total = 0;
        long n = 0;
        const long offset = other.pixels.get() - pixels.get();
        forEach(x0, y0, x1, y1, [&](const unsigned char* p) {
            const unsigned char* q = p + offset;
            total += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            n += 3;
        });
        return total / static_cast<double>(n);
    }

    // The share of a region's pixels within a few steps of a colour.
    double share(double x0, double y0, double x1, double y1, const unsigned char (&rgb)[3]) const {
        long near = 0, n = 0;
        forEach(x0, y0, x1, y1, [&](const unsigned char* p) {
            near += std::abs(p[0] - rgb[0]) + std::abs(p[1] - rgb[1]) + std::abs(p[2] - rgb[2]) < 60;
            ++n;
        });
        return static_cast<double>(near) / static_cast<double>(n);
    }

    template <class F>
    void forEach(double x0, double y0, double x1, double y1, F&& f) const {
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); y += 2)
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); x += 2)
                f(pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3);
    }
};

TEST(GameWindow, ShowsTheBriefingTheDriveAndThePause) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testkit::TempFolder folder("busrun-window");
    const auto dir = folder.path();
    const std::string briefing = (dir / "briefing.png").string();
    const std::string driving = (dir / "driving.png").string();
    const std::string paused = (dir / "paused.png").string();
    {
        std::ofstream script(dir / "visit.txt");
        // No interstitial in stock: the pause button would show one.
        script << "ads appopen fails\nads interstitial none\nplay 2\nframes 5\nscreenshot " << briefing << "\n"
               << "click levelDescriptionPanel/OK\nframes 1\nclick engineButton\nrun 2.5\n"
               << "drive throttle=1\nrun 3\nscreenshot " << driving << "\n"
               << "key back\nframes 2\nexpect shown PausePanel == true\nscreenshot " << paused << "\n";
    }
    // Mesa's software renderer keeps some memory for the whole run; the
    // sanitizer build must not count that as a leak of the game.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " BUSRUN_EXE " --data-dir " +
                                (dir / "data").string() + " --script " + (dir / "visit.txt").string() + " > " +
                                (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream outFile(dir / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << output;

    const Picture a(briefing), b(driving), c(paused);
    ASSERT_TRUE(a && b && c) << output;
    for (const Picture* p : {&a, &b, &c}) {
        EXPECT_EQ(p->width, 1280);
        EXPECT_EQ(p->height, 720);
        EXPECT_GT(p->spread(0, 0, 1, 1), 12.0) << "a picture, not a flat colour";
    }
    // The briefing covers the middle of the screen; the drive shows the town there.
    EXPECT_GT(a.differenceFrom(b, 0.25, 0.25, 0.75, 0.75), 10.0);
    // The pause panel comes over the driving screen.
    EXPECT_GT(b.differenceFrom(c, 0.35, 0.3, 0.65, 0.7), 10.0);
}

// Colours that differ in their top four bits, counted over the whole picture.
int distinctColours(const Picture& p) {
    std::vector<bool> seen(1 << 12, false);
    int count = 0;
    p.forEach(0, 0, 1, 1, [&](const unsigned char* px) {
        const int key = (px[0] >> 4) << 8 | (px[1] >> 4) << 4 | (px[2] >> 4);
        if (!seen[static_cast<std::size_t>(key)]) {
            seen[static_cast<std::size_t>(key)] = true;
            ++count;
        }
    });
    return count;
}

// The screens a player meets, each reached as the player would, with the
// window's own layout checked for faults (a text outside its panel, texts
// or buttons on top of each other) before its picture is taken.
struct Visit {
    const char* screen;
    const char* steps;
};
const Visit kVisits[] = {
    {"menu", "prefs int PrivacyAccepted 1\nprefs int TotalCash 2500\nload Menu\nframes 2\ntap dailyRewardMainPanel/Close\nframes 2\n"},
    {"grid", "tap MenuPanel/Play\nrun 1.5\n"},
    {"store", "load Menu\nframes 2\ntap dailyRewardMainPanel/Close\ntap MenuPanel/Store\nframes 60\n"},
    {"briefing", "play 3 story\nrun 2\n"},
    {"driving", "tap levelDescriptionPanel/OK\nframes 1\ntap enginePanel/OK\ntap GamePlayPanel/engineButton\nrun 1\n"
                "drive throttle=1\nrun 2\n"},
    {"boarding", "drive throttle=0\nteleport levelsdata/#2/Stop1\nrun 9\n"},
    {"pause", "tap GamePlayPanel/PauseButton\nframes 2\n"},
    {"complete", "tap PausePanel/Resume\nframes 2\ncall GameManagerU.showlevelComplete\nframes 2\nshow rateuspanelNew\nframes 1\n"},
    {"failed", "play 3 story\nrun 2\ntap levelDescriptionPanel/OK\nframes 1\ntap enginePanel/OK\n"
               "call GameManagerU.showLevelFailed\nframes 2\n"},
    {"bet run", "play 2 bet\nrun 2\ntap GamePlayPanel/engineButton\nrun 1\n"},
};
// The speedometer's needle.
constexpr unsigned char kNeedle[3] = {255, 120, 40};
// Fewer colours than this is a flat picture: a cleared screen, or one panel.
constexpr int kFewestColours = 24;

class EveryScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

// Every screen at each window size the game runs at: laid out without a
// fault, and a real picture of the size asked for, with the dashboard's
// corner (the speedometer over the road) drawn on the driving screen.
TEST_P(EveryScreen, IsLaidOutCleanAndDrawn) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto [width, height] = GetParam();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    testkit::TempFolder folder("busrun-window-" + size);
    const auto dir = folder.path();
    auto shotOf = [&](const Visit& v) { return (dir / (std::string(v.screen) + ".png")).string(); };
    {
        std::ofstream script(dir / "visit.txt");
        script << "ads appopen fails\nads banner fails\nads interstitial none\n";
        for (const Visit& v : kVisits)
            script << v.steps << "expect screen-faults == []\nscreenshot " << shotOf(v) << "\n";
    }
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 " + size + "x24' " BUSRUN_EXE
                                " --screen " + size + " --data-dir " + (dir / "data").string() + " --script " +
                                (dir / "visit.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream outFile(dir / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << size << "\n" << output;
    for (const Visit& v : kVisits) {
        const Picture p(shotOf(v));
        ASSERT_TRUE(p) << v.screen << " at " << size << "\n" << output;
        EXPECT_EQ(p.width, width) << v.screen;
        EXPECT_EQ(p.height, height) << v.screen;
        EXPECT_GT(p.spread(0, 0, 1, 1), 12.0) << v.screen << " at " << size << ": a picture, not a flat colour";
        EXPECT_GE(distinctColours(p), kFewestColours) << v.screen << " at " << size << ": a picture, not a flat colour";
    }
    const Picture driving(shotOf(kVisits[4]));
    EXPECT_GT(driving.spread(0.02, 0.5, 0.17, 0.75), 12.0) << size << ": the speedometer is drawn";
    EXPECT_GT(driving.share(0.02, 0.5, 0.17, 0.75, kNeedle), 0.002) << size << ": the speedometer has its needle";
}

INSTANTIATE_TEST_SUITE_P(GameWindow, EveryScreen,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 576}),
                         [](const auto& param) {
                             return std::to_string(param.param.first) + "x" + std::to_string(param.param.second);
                         });

// The first core this process may run on, for taskset.
int firstAllowedCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    int core = 0;
    while (core < CPU_SETSIZE && !CPU_ISSET(core, &allowed)) ++core;
    return core;
}

// The share of a region's pixels that are sky blue: blue well above red.
double skyShare(const Picture& p, double x0, double y0, double x1, double y1) {
    long blue = 0, n = 0;
    p.forEach(x0, y0, x1, y1, [&](const unsigned char* px) {
        blue += px[2] > px[0] + 60;  // bluer than the haze the window is cleared to
        ++n;
    });
    return static_cast<double>(blue) / static_cast<double>(n);
}

// Pinned to one core the software renderer gets the plainest preset; its
// programs compile and it still draws the town under a blue sky, as the
// frugal preset does on all the cores.
TEST(GameWindow, DrawsTheTownUnderASkyOnOneCoreAsOnAll) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (std::system("command -v taskset >/dev/null 2>&1") != 0) GTEST_SKIP() << "taskset is not installed";
    testkit::TempFolder folder("busrun-window-cores");
    const auto dir = folder.path();
    {
        std::ofstream script(dir / "drive.txt");
        script << "ads appopen fails\nads interstitial none\nplay 20\nframes 2\nclick levelDescriptionPanel/OK\n"
               << "frames 1\nclick engineButton\nrun 2.5\nautopilot on\nrun 2\nscreenshot " << (dir / "town.png").string()
               << "\n";
    }
    for (const bool pinned : {true, false}) {
        const std::string pin = pinned ? "taskset -c " + std::to_string(firstAllowedCore()) + " " : "";
        const auto data = dir / (pinned ? "one" : "all");
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + pin + "xvfb-run -a -s '-screen 0 1280x720x24' " +
                                    BUSRUN_EXE + " --data-dir " + data.string() + " --script " +
                                    (dir / "drive.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream outFile(dir / "out.txt");
        const std::string output((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
        ASSERT_EQ(status, 0) << output;
        if (output.find("llvmpipe") == std::string::npos) GTEST_SKIP() << "not drawn by the software renderer";
        EXPECT_EQ(output.find("the plain preset") != std::string::npos, pinned) << output;
        EXPECT_EQ(output.find("the frugal preset") != std::string::npos, !pinned) << output;
        const Picture town(dir / "town.png");
        ASSERT_TRUE(town) << output;
        EXPECT_GE(distinctColours(town), kFewestColours) << (pinned ? "one core" : "all cores");
        // Above the roofs, between the top bar and the map corner.
        EXPECT_GT(skyShare(town, 0.3, 0.14, 0.75, 0.25), 0.5) << (pinned ? "one core" : "all cores");
        // The road and the bus below it are not sky.
        EXPECT_LT(skyShare(town, 0.3, 0.55, 0.7, 0.75), 0.2) << (pinned ? "one core" : "all cores");
    }
}

}  // namespace
}  // namespace busrun
