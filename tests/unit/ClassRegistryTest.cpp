// Every class that the game's scenes hold is known by name from the start,
// before any scene is built: a script reaches a class's shared fields and
// operations whether or not an object carries one yet.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Object.h"
#include "platform/Reflect.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "GameSession.h"

namespace busrun {
namespace {

constexpr int kStoryLevels = 30;

// The classes known before the first test runs, that is, the ones that
// registered themselves as the program started.
std::set<std::string>& knownAtStart() {
    static std::set<std::string> names;
    return names;
}

class KnownAtStart : public ::testing::Environment {
public:
    void SetUp() override {
        for (const auto& name : ClassInfo::names()) knownAtStart().insert(name);
    }
};

[[maybe_unused]] const auto* const kKnownAtStart = ::testing::AddGlobalTestEnvironment(new KnownAtStart);

void collect(const Object& o, std::set<std::string>& classes) {
    for (const auto& c : o.components()) classes.insert(c->className());
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), classes);
}

void collect(const Runtime& runtime, std::set<std::string>& classes) {
    for (const Scene* scene : runtime.loadedScenes())
        for (const auto& root : scene->roots()) collect(*root, classes);
}

TEST(ClassRegistry, KnowsEveryClassTheScenesHoldBeforeAnySceneIsBuilt) {
    testkit::GameSession game;
    std::set<std::string> built;
    auto build = [&](const std::string& command) {
        game.run(command);
        game.frames(2);
        collect(game.runtime(), built);
    };
    build("boot");
    build("load Menu");
    for (int level = 1; level <= kStoryLevels; ++level) build("play " + std::to_string(level) + " story");
    build("play 1 bet");
    build("play 1 event");

    ASSERT_FALSE(built.empty());
    for (const auto& name : built)
        EXPECT_TRUE(knownAtStart().count(name)) << name << " is in a scene but does not register itself";
}

}  // namespace
}  // namespace busrun
