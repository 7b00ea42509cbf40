// The explorer on tiny screens with one trap each: it must find the trap,
// name the rule it breaks and shrink the presses to the one that springs it;
// on sound screens it must find nothing.

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "app/Explorer.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UiRect.h"
#include "tests/unit/TempFolder.h"
#include "BootFixture.h"

namespace busrun::testing {
namespace {

// Builds tiny scenes in code and lets an Explorer press their buttons from a seed. hallWithTrap
// makes the installer each test hands to its Explorer, and the planted faults supply what the Trap
// button does. An exploration gives back the presses it performed and perhaps a violation; shrink
// and replay then work from those, so they need a run that failed. The sound variant has no trap,
// and there the same number of presses must end without a violation.
Object& panel(Object& parent, const std::string& name, float x = 0, float y = 0, float w = 1280, float h = 720) {
    Object& o = parent.createChild(name);
    auto& r = o.add<UiRect>();
    r.offsetX = x;
    r.offsetY = y;
    r.width = w;
    r.height = h;
    o.add<Image>().sprite = "panel";
    return o;
}

// Relies on panel having added an Image, whose sprite it overwrites. The Button comes back by
// reference so the caller can bind its action at once.
Button& button(Object& parent, const std::string& name, float x, float y) {
    Object& o = panel(parent, name, x, y, 200, 60);
    o.get<Image>()->sprite = "button";
    return o.add<Button>();
}

// A hall with harmless buttons (a lamp, a door to a room and back, a
// popup that holds time while it is up) and a trap.
Explorer::Install hallWithTrap(std::function<void(Runtime&, Object& hall, Object& cellar)> trap) {
    // The trap is captured by value because the installer runs after hallWithTrap has returned.
    return [trap](Runtime& runtime, const std::filesystem::path&) {
        testkit::loadScene(runtime, "Hall", [&runtime, trap](Scene& s) {
            Object& canvas = s.create("Canvas");
            Object& hall = panel(canvas, "Hall");
            Object& room = panel(canvas, "Room");
            Object& cellar = panel(canvas, "Cellar");
            Object& popup = panel(canvas, "Popup", 340, 160, 600, 400);
            popup.add<Modal>();
            // Hall, Room and Cellar each take the default 1280 by 720, so the three start with the
            // Hall as the one that is active.
            room.setActive(false);
            cellar.setActive(false);
            popup.setActive(false);
            Ref<Object> hallRef(hall), roomRef(room), popupRef(popup);
            Button& lamp = button(hall, "Lamp", -400, 200);
            // The lamp variable is itself a reference, so this capture reaches the Button in the
            // scene and not a local that is gone by the time of a press. The label goes to "on" at
            // the first press, then "off", then "on" again.
            lamp.bind([&lamp] { lamp.label = lamp.label == "on" ? "off" : "on"; });
            button(hall, "Door", 0, 200).bind([hallRef, roomRef] {
                hallRef->setActive(false);
                roomRef->setActive(true);
            });
            button(room, "Out", 0, 0).bind([hallRef, roomRef] {
                roomRef->setActive(false);
                hallRef->setActive(true);
            });
            // Stops time while the Modal is up; Close undoes both changes together. A time scale
            // of 0 is therefore part of a sound hall, unlike the 0.25 one of the traps leaves
            // behind with no popup.
            button(hall, "Hold", 400, 200).bind([&runtime, popupRef] {
                popupRef->setActive(true);
                runtime.time().timeScale = 0;
            });
            button(popup, "Close", 0, 0).bind([&runtime, popupRef] {
                popupRef->setActive(false);
                runtime.time().timeScale = 1;
            });
            // An empty function leaves the button out altogether, which is how the tests get sound
            // screens.
            if (trap) button(hall, "Trap", 0, -200).bind([&runtime, &hall, &cellar, trap] { trap(runtime, hall, cellar); });
        });
    };
}

struct PlantedFault {
    // Compared with the rule of the violation found, so the text must match the explorer's own
    // name for it.
    const char* rule;
    std::function<void(Runtime&, Object& hall, Object& cellar)> trap;
};

// The dead end must stay first: the report test takes kFaults[0] and expects the rule "stuck".
const PlantedFault kFaults[] = {
    {"stuck", [](Runtime&, Object& hall, Object& cellar) {
         // The Cellar has no buttons, so once the Hall is hidden nothing is left to click.
         hall.setActive(false);
         cellar.setActive(true);
     }},
    {"time scale", [](Runtime& runtime, Object&, Object&) { runtime.time().timeScale = 0.25f; }},
    {"log error", [](Runtime& runtime, Object&, Object&) { runtime.log().line("A routine failed: the lamp fused"); }},
    {"crash", [](Runtime&, Object&, Object&) { throw std::runtime_error("the floor gave way"); }},
    {"levels", [](Runtime& runtime, Object&, Object&) { runtime.settings().setInt("levels", -1); }},
};

// The report test looks for this number as "seed 7", so the two change together.
constexpr unsigned kSeed = 7;
constexpr int kPresses = 120;

TEST(Explorer, FindsEachPlantedFaultAndShrinksThePressesToTheTrap) {
    for (const PlantedFault& fault : kFaults) {
        SCOPED_TRACE(fault.rule);
        testkit::TempFolder folder("explorer");
        std::ostringstream out;
        Explorer explorer(hallWithTrap(fault.trap), folder.path(), out);
        const Explorer::Outcome found = explorer.explore(kSeed, kPresses);
        ASSERT_TRUE(found.violation.has_value());
        EXPECT_EQ(found.violation->rule, fault.rule) << found.violation->detail;
        // With the trap as the very first press there would be nothing for shrink to drop, and a
        // list of one press would prove nothing.
        EXPECT_GT(found.violation->step, 0u) << "harmless presses come before the trap";

        const auto shrunk = explorer.shrink(found.performed, *found.violation);
        ASSERT_EQ(shrunk.size(), 1u);
        EXPECT_EQ(shrunk.front().kind, Explorer::Step::Kind::Tap);
        EXPECT_EQ(shrunk.front().what, "Canvas/Hall/Trap");
    }
}

TEST(Explorer, ReportsTheDeadEndWithTheSeedAndAPressListThatReplays) {
    testkit::TempFolder folder("explorer");
    std::ostringstream out;
    Explorer explorer(hallWithTrap(kFaults[0].trap), folder.path(), out);
    EXPECT_EQ(explorer.run(kSeed, kPresses), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("seed 7: VIOLATION"), std::string::npos) << report;
    EXPECT_NE(report.find("stuck: nothing is clickable"), std::string::npos) << report;
    EXPECT_NE(report.find("shortest press list found: 1 presses"), std::string::npos) << report;

    // The list as printed replays to the same dead end.
    std::istringstream list(report.substr(report.find("  boot")));
    // The printed list opens with a boot line, yet parse returns one step: the boot is not counted
    // as a press.
    const auto steps = Explorer::parse(list);
    ASSERT_EQ(steps.size(), 1u);
    const Explorer::Outcome again = explorer.replay(steps);
    ASSERT_TRUE(again.violation.has_value());
    EXPECT_EQ(again.violation->rule, "stuck");
}

TEST(Explorer, FindsNothingOnSoundScreens) {
    testkit::TempFolder folder("explorer");
    std::ostringstream out;
    Explorer explorer(hallWithTrap(nullptr), folder.path(), out);
    for (unsigned seed : {1u, 2u, 3u}) {
        const Explorer::Outcome o = explorer.explore(seed, kPresses);
        // The streamed text is evaluated only when the check fails, so the empty optional is not
        // dereferenced on a pass.
        EXPECT_FALSE(o.violation.has_value()) << o.violation->rule << ": " << o.violation->detail;
        EXPECT_EQ(o.performed.size(), static_cast<std::size_t>(kPresses));
    }
}

TEST(Explorer, PlaysTheSameFromTheSameSeed) {
    testkit::TempFolder folder("explorer");
    std::ostringstream out;
    Explorer explorer(hallWithTrap(nullptr), folder.path(), out);
    // The same explorer plays all the runs, so equal scripts also show that an earlier run does
    // not alter a later one.
    auto scriptOf = [&](unsigned seed) {
        std::string all;
        for (const auto& step : explorer.explore(seed, kPresses).performed) all += step.script() + "\n";
        return all;
    };
    EXPECT_EQ(scriptOf(5), scriptOf(5));
    EXPECT_NE(scriptOf(5), scriptOf(6));
}

}  // namespace
}  // namespace busrun::testing
