// What the saved settings cost the main loop: the game reads settings many
// times a frame, and saves at the end of every frame that changed some.

#include "platform/SavedSettings.h"

#include "platform/Log.h"
#include "state/LastingKeys.h"
#include "state/SavedKeys.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {
namespace fs = std::filesystem;
using busrun::Log;
using busrun::SavedSettings;

constexpr int kKeys = 100;

std::vector<std::string> keyNames() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("setting." + std::to_string(i));
    return keys;
}

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/busrun-bench-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// One iteration is a million reads; reads never touch the file, so a store
// that was never opened measures the same lookup.
void BM_SavedSettingsGetIntMillionReads(benchmark::State& state) {
    constexpr int kReads = 1'000'000;
    Log log;
    SavedSettings store(log);
    const std::vector<std::string> keys = keyNames();
    for (int i = 0; i < kKeys; ++i) store.setInt(keys[static_cast<std::size_t>(i)], i);

    for (auto _ : state) {
        std::int64_t sum = 0;
        for (int round = 0; round < kReads / kKeys; ++round)
            for (const std::string& key : keys) sum += store.getInt(key);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_SavedSettingsGetIntMillionReads)->Unit(benchmark::kMillisecond);

// One iteration is one save() of a frame that changed every one of 100 keys,
// into a real file (WAL checkpoints included as they fall due).
void BM_SavedSettingsSave100ChangedKeys(benchmark::State& state) {
    TempFolder tmp;
    Log log;
    SavedSettings store(log);
    if (tmp.path().empty() || !store.open(tmp.path() / "data")) {
        state.SkipWithError("cannot open a settings file in a temporary folder");
        return;
    }
    const std::vector<std::string> keys = keyNames();
    std::int32_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++frame;
        for (const std::string& key : keys) store.setInt(key, frame);
        state.ResumeTiming();
        store.save();
    }
    if (store.hasUnsavedChanges()) state.SkipWithError("a save failed");
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SavedSettingsSave100ChangedKeys)->Unit(benchmark::kMicrosecond);

// One iteration is the save at the end of the frame a level is completed
// in: progress and coins, with the settings that frame also changes. Arg 0
// saves it lazily (as every other frame), arg 1 as the game does, waiting
// until the disk holds it.
void BM_SavedSettingsLevelCompletedSave(benchmark::State& state) {
    TempFolder tmp;
    Log log;
    SavedSettings store(log);
    if (state.range(0) == 1) store.setLasting(busrun::keys::lasting);
    if (tmp.path().empty() || !store.open(tmp.path() / "data")) {
        state.SkipWithError("cannot open a settings file in a temporary folder");
        return;
    }
    std::int32_t level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++level;
        store.setInt(busrun::keys::Levels, level);
        store.setInt(busrun::keys::TotalCash, level * 1500);
        store.setInt(busrun::keys::CurrentLevel, level + 1);
        store.setInt(busrun::keys::LastPlayToEventGame, level);
        state.ResumeTiming();
        store.endFrame();
    }
    if (store.hasUnsavedChanges()) state.SkipWithError("a save failed");
}
BENCHMARK(BM_SavedSettingsLevelCompletedSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
