// A game killed at any moment (power button, task manager, crash) must come
// back with settings that are whole: every value of the last committed frame
// together, never a mix of two frames or a damaged file.

#include "platform/SavedSettings.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

namespace busrun {
namespace {
namespace fs = std::filesystem;

// Enough to catch a save that is not one transaction; a longer soak run
// (BUSRUN_DURABILITY_ROUNDS=1000) also finds rarer tears.
constexpr int kDefaultRounds = 40;
constexpr int kKeys = 10;
// The child is killed long before this; it only stops a runaway child.
constexpr int kMaxFramesPerRound = 200000;

// Lengths from a few bytes to several pages, so some frames spill a text
// over SQLite's overflow pages and a torn write would show.
std::string textFor(int frame) {
    const std::string digits = std::to_string(frame);
    std::string text;
    for (int copy = 0, copies = 1 + frame * 37 % 1500; copy < copies; ++copy) text += digits;
    return text;
}

// The game's main loop in miniature: one commit per frame, then "frame i is
// saved" told to the parent.
[[noreturn]] void playUntilKilled(const fs::path& dir, int reportFd) {
    Log log;
    SavedSettings store(log);
    if (!store.open(dir)) _exit(2);
    const int first = store.getInt("frame", -1) + 1;
    for (int frame = first; frame < first + kMaxFramesPerRound; ++frame) {
        store.setInt("frame", frame);
        for (int k = 0; k < kKeys; ++k) store.setInt("k" + std::to_string(k), frame);
        store.setString("t", textFor(frame));
        store.endFrame();
        if (store.hasUnsavedChanges()) _exit(3);
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
    _exit(5);
}

// False once the child is gone and every report has been read.
bool readReport(int fd, int& frame) {
    return read(fd, &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame);
}

int chooseRounds() {
    if (const char* rounds = std::getenv("BUSRUN_DURABILITY_ROUNDS")) return std::stoi(rounds);
    return kDefaultRounds;
}

unsigned chooseSeed() {
    if (const char* fixed = std::getenv("BUSRUN_DURABILITY_SEED")) return static_cast<unsigned>(std::stoul(fixed));
    return std::random_device{}();
}

using TempFolder = testkit::TempFolder;

void expectWholeFrame(const SavedSettings& store, int frame) {
    if (frame < 0) {
        EXPECT_TRUE(store.values().empty());
        return;
    }
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(store.getInt("k" + std::to_string(k), -1), frame) << "k" << k;
    EXPECT_EQ(store.getString("t"), textFor(frame));
}

TEST(SavedSettingsDurability, AKilledGameKeepsEveryFrameItReportedAndNeverAHalfOne) {
    const int rounds = chooseRounds();
    const unsigned seed = chooseSeed();
    std::cout << "durability seed " << seed << " (BUSRUN_DURABILITY_SEED=" << seed << " repeats this run)\n";
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Waiting for a few reports first makes every round play some frames;
    // zero of them lets a kill land while the store is still opening.
    std::uniform_int_distribution<int> framesBeforeKill(0, 20);
    std::uniform_int_distribution<int> microsecondsBeforeKill(0, 4000);

    TempFolder tmp;
    const fs::path dir = tmp.path() / "data";
    int stored = -1;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int waitFrames = framesBeforeKill(random);
        const int delay = microsecondsBeforeKill(random);

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            playUntilKilled(dir, fds[1]);
        }
        close(fds[1]);
        int reported = -1;
        for (int seen = 0; seen < waitFrames && readReport(fds[0], reported); ++seen) {}
        usleep(static_cast<useconds_t>(delay));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        for (int frame = 0; readReport(fds[0], frame);) reported = frame;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself with exit code " << WEXITSTATUS(status);

        Log log;
        SavedSettings store(log);
        ASSERT_TRUE(store.open(dir));
        for (const std::string& line : log.all()) ADD_FAILURE() << "unexpected log line: " << line;
        const int frame = store.getInt("frame", -1);
        // The child commits a frame before reporting it, so only the frame
        // between its commit and its report may be newer than the last report.
        const int lastKnown = std::max(stored, reported);
        EXPECT_GE(frame, lastKnown);
        EXPECT_LE(frame, lastKnown + 1);
        expectWholeFrame(store, frame);
        if (HasFailure()) return;
        stored = frame;
    }
}

}  // namespace
}  // namespace busrun
