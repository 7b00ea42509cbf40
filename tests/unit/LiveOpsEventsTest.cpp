// The live-ops event service: the event document read by member name, the
// current event, the "after midnight" dates, the device marks and the
// points drawn for a finished event level.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "BootFixture.h"
#include "GameSession.h"
#include "modes/EventsPlayButton.h"
#include "modes/MenuHooks.h"
#include "modes/PlayRequest.h"
#include "modes/LiveOpsEventsController.h"
#include "modes/LiveOpsEventsManager.h"
#include "platform/Culture.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {
namespace {

// Drives the event service inside a real Runtime: the fixture loads a scene holding one
// LiveOpsEventsManager, and a test serves it a name and a JSON document, sets the local clock,
// then reads the manager's answers, the saved device marks or the log. The manager answers for the
// event whose name matches the served one, so the name and the document together decide what is
// current. Two tests add a LiveOpsEventsController, which reaches the same manager through frames
// instead of direct calls. The last test leaves the fixture and presses the event play button in a
// whole game session.
constexpr float kFrame = 1.0f / 60.0f;

// Builds a list of one event. The texts are pasted in unescaped, so a quote or backslash would
// break the JSON, and extra has to begin with a comma because it follows the last member directly.
// The reward values 40 and 60 are text, as the service expects them.
std::string eventDocument(const std::string& name, const std::string& start, const std::string& end,
                          const std::string& extra = "") {
    return R"({"Live_Ops_Event_Info":[{"Actual_event":")" + name + R"(","Event_start_date":")" + start +
           R"(","Event_end_date":")" + end + R"(","Event_currency_reward_value1":"40","Event_currency_reward_value2":"60")" +
           extra + "}]}";
}

class LiveOpsEvents : public ::testing::Test {
protected:
    Runtime runtime;
    LiveOpsEventsManager* manager = nullptr;

    void SetUp() override {
        testkit::loadScene(runtime, "Events", [this](Scene& s) {
            Object& o = s.create("Events");
            // The object is inactive while the component is added, so m_Debug is already false
            // when the object becomes active and nothing done on activation sees the test switch
            // on.
            o.setActive(false);
            manager = &o.add<LiveOpsEventsManager>();
            manager->m_Debug = false;
            o.setActive(true);
        });
        // The manager must have registered itself as the shared instance by now. A fatal failure
        // in SetUp keeps the test body from running with a wrong manager.
        ASSERT_TRUE(LiveOpsEventsManager::instance.is(manager));
    }

    // Hands over the name first and the document second. Tests read the current event and the
    // point range straight afterwards, without a frame in between.
    void serve(const std::string& name, const std::string& document) {
        manager->SetCurrentEventName(name);
        manager->SetLiveOpsEventsData(document);
    }
    // The text must be a valid ISO date and time, since the parse result is dereferenced at once.
    // The time is local, as the event dates are.
    void at(const char* localIso) { runtime.clock().setLocalNow(*DateTime::parseIso(localIso)); }
    // A key that was never written reads as 0, so 0 means "not marked".
    int flag(const std::string& key) { return runtime.settings().getInt(key, 0); }
    // A line containing text was logged since logMark.
    bool logged(const std::string& text) {
        const auto& lines = runtime.log().all();
        // Starting at the mark leaves out lines from earlier steps, which could hold the same text
        // and make a check pass for the wrong reason.
        for (std::size_t i = logMark; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return true;
        return false;
    }
    // Set to the log's current size before the step under test; 0 searches the whole log.
    std::size_t logMark = 0;
};

// One row: the dates as the document writes them, the device's culture, the local time and both
// expected answers. The two answers are independent, and an event that is over still answers true
// for begun.
struct DateCase {
    const char* start;
    const char* end;
    const char* culture;
    const char* now;
    bool begun;
    bool ended;
};

// A date takes effect just after its own midnight. An event ending on 20/06/2023 is therefore
// still open at 00:00:00 that day and closed at 00:00:01, so the end date is not a day of play.
TEST_F(LiveOpsEvents, BegunAndEndedOnlyAfterMidnightOfTheirDates) {
    // An unreadable date spoils only its own answer. With the start "2023/05/15" and a good end, 1
    // June gives false and false; with a good start and the end "6/20/2023", which would need a
    // month 20, 16 May gives true and true.
    const DateCase cases[] = {
        // Exactly midnight of the start date has not begun; one second later has.
        {"15/05/2023", "20/06/2023", "en-US", "2023-05-15T00:00:00", false, false},
        {"15/05/2023", "20/06/2023", "en-US", "2023-05-15T00:00:01", true, false},
        {"15/05/2023", "20/06/2023", "en-US", "2023-05-14T23:59:59", false, false},
        {"15/05/2023", "20/06/2023", "en-US", "2023-06-20T00:00:00", true, false},
        {"15/05/2023", "20/06/2023", "en-US", "2023-06-20T00:00:01", true, true},
        // "-" reads like "/".
        {"15-05-2023", "20-06-2023", "en-US", "2023-05-15T00:00:00", false, false},
        {"15-05-2023", "20-06-2023", "en-US", "2023-05-15T00:00:01", true, false},
        {"15-05-2023", "20-06-2023", "en-US", "2023-06-20T00:00:01", true, true},
        // The day comes first whatever the device's culture writes.
        {"05/06/2023", "20/06/2023", "en-US", "2023-05-06T12:00:00", false, false},
        {"05/06/2023", "20/06/2023", "de-DE", "2023-06-05T00:00:01", true, false},
        {"05/06/2023", "20/06/2023", "en-GB", "2023-06-05T00:00:00", false, false},
        {"05/06/2023", "20/06/2023", "fr-FR", "2023-06-20T00:00:01", true, true},
        // End equal to start: ended as soon as begun.
        {"15/05/2023", "15/05/2023", "en-US", "2023-05-15T00:00:01", true, true},
        // No end date: never ends.
        {"15/05/2023", "", "en-US", "2099-01-01T00:00:00", true, false},
        // No start date: never begins.
        {"", "20/06/2023", "en-US", "2023-06-01T00:00:00", false, false},
        // Dates that cannot be read: never begun, and closed.
        {"2023/05/15", "20/06/2023", "en-US", "2023-06-01T00:00:00", false, false},
        {"31/02/2023", "20/06/2023", "en-US", "2023-06-01T00:00:00", false, false},
        {"15/05/2023", "6/20/2023", "en-US", "2023-05-16T00:00:00", true, true},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " .. " + c.end + " at " + c.now + " in " + c.culture);
        // The culture is set before the document is served, so it is in force both when the dates
        // are read and when they are compared.
        runtime.setCulture(*Culture::byName(c.culture));
        serve("Spring", eventDocument("Spring", c.start, c.end));
        at(c.now);
        EXPECT_EQ(manager->ShouldEventBegin(), c.begun);
        EXPECT_EQ(manager->DidEventEnd(), c.ended);
    }
}

// There are three ways to have no current event: nothing served, an empty name, and a name the
// list does not hold. All of them answer "not begun" and "ended", so a caller that checks either
// one keeps the event closed.
TEST_F(LiveOpsEvents, WithoutACurrentEventNothingHasBegunAndEverythingHasEnded) {
    at("2023-06-01T00:00:00");
    EXPECT_FALSE(manager->ShouldEventBegin());
    EXPECT_TRUE(manager->DidEventEnd());
    // A list arrives, but no name was served.
    serve("", eventDocument("Spring", "15/05/2023", "20/06/2023"));
    EXPECT_EQ(manager->GetCurrentCampain(), nullptr);
    EXPECT_TRUE(manager->DidEventEnd());
    // A name that matches nothing.
    serve("Summer", eventDocument("Spring", "15/05/2023", "20/06/2023"));
    EXPECT_EQ(manager->GetCurrentCampain(), nullptr);
    // With no current event both calls have to return quietly and leave no mark behind.
    manager->ShowStartedPopup();
    manager->EndEvent();
    EXPECT_FALSE(manager->EventHasStarted());
    EXPECT_FALSE(manager->EventHasEnded());
}

// The lookup by name takes the earliest match, and the point range comes from that same entry: 5
// and 9, not 70 and 80.
TEST_F(LiveOpsEvents, TheFirstOfTwoEventsOfTheSameNameCounts) {
    serve("Spring", R"({"Live_Ops_Event_Info":[
        {"Actual_event":"Spring","Event_title":"First","Event_start_date":"15/05/2023","Event_end_date":"20-06-2023",
         "Event_currency_reward_value1":"5","Event_currency_reward_value2":"9"},
        {"Actual_event":"Spring","Event_title":"Second","Event_start_date":"01/01/2000",
         "Event_currency_reward_value1":"70","Event_currency_reward_value2":"80"}]})");
    const LiveOpsEvent* current = manager->GetCurrentCampain();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Event_title, "First");
    // The document wrote 20-06-2023; the stored text already has slashes, so the separator is
    // changed on reading and not at each comparison.
    EXPECT_EQ(current->Event_end_date, "20/06/2023");
    EXPECT_EQ(manager->m_MinValue, 5);
    EXPECT_EQ(manager->m_MaxValue, 9);
    // In June 2000 the second entry's start has passed and the first's has not, so true here would
    // mean the second entry was consulted.
    at("2000-06-01T00:00:00");
    EXPECT_FALSE(manager->ShouldEventBegin());
}

TEST_F(LiveOpsEvents, AMissingOrNonTextMemberIsEmptyAndABadRangeKeepsTheOldOne) {
    serve("Spring", eventDocument("Spring", "15/05/2023", "20/06/2023"));
    // These values are the old range that the second document must leave in place.
    EXPECT_EQ(manager->m_MinValue, 40);
    EXPECT_EQ(manager->m_MaxValue, 60);
    logMark = runtime.log().all().size();
    // The title is a number and the other texts are absent, so they read as empty. Neither reward
    // value is accepted as a number: "forty" has no digits and " 70" begins with a space.
    serve("Spring", R"({"Live_Ops_Event_Info":[{"Actual_event":"Spring","Event_title":7,
        "Event_currency_reward_value1":"forty","Event_currency_reward_value2":" 70"}]})");
    const LiveOpsEvent* current = manager->GetCurrentCampain();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Event_title, "");
    EXPECT_EQ(current->Event_skin_img, "");
    EXPECT_EQ(current->Event_end_date, "");
    EXPECT_EQ(manager->m_MinValue, 40);
    EXPECT_EQ(manager->m_MaxValue, 60);
    EXPECT_TRUE(logged("Failed to retrieve value from: forty"));
    // The two spaces are intended: one ends the message and the other belongs to the rejected
    // value.
    EXPECT_TRUE(logged("Failed to retrieve value from:  70"));
}

TEST_F(LiveOpsEvents, ADocumentThatCannotBeReadIsLoggedAndIgnored) {
    // 200 nested arrays, placed beside a well-formed event list, so the depth alone is what gets
    // the document refused.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The title by itself is as long as the limit, and the text around it takes the document over.
    // It is valid JSON otherwise, so only its size can refuse it.
    const std::string huge = R"({"Live_Ops_Event_Info":[{"Actual_event":"Spring","Event_title":")" +
                             std::string(LiveOpsEventsData::kMaxDocumentBytes, 'x') + R"("}]})";
    for (const std::string& bad : {std::string("{not json"), std::string("[1,2]"), std::string(R"({"Live_Ops_Event_Info":3})"),
                                   R"({"Live_Ops_Event_Info":[{"Actual_event":"Spring"}],"deep":)" + deep + "}", huge,
                                   std::string(R"({"Live_Ops_Event_Info":[{"Actual_event":"Spring"})")}) {
        logMark = runtime.log().all().size();
        // The served name matches the event inside several of these documents, so a null current
        // event shows that the list was dropped and not that the name missed.
        serve("Spring", bad);
        // Cutting the text to 60 characters keeps the oversized document out of the failure
        // message.
        EXPECT_EQ(manager->GetCurrentCampain(), nullptr) << bad.substr(0, 60);
        EXPECT_TRUE(logged("the event list is ignored")) << bad.substr(0, 60);
    }
    EXPECT_TRUE(manager->DidEventEnd());
}

TEST_F(LiveOpsEvents, TheDeviceMarksAreSetOnceAndNeverCleared) {
    serve("Spring", eventDocument("Spring", "15/05/2023", "20/06/2023"));
    // The event's name is part of each key, which keeps the marks of different events apart in the
    // same settings.
    const std::string started = keys::eventStarted("Spring"), ended = keys::eventEnded("Spring");
    EXPECT_EQ(started, "Event_Spring_started");
    EXPECT_EQ(ended, "Event_Spring_ended");
    EXPECT_FALSE(manager->EventHasStarted());
    manager->ShowStartedPopup();
    EXPECT_EQ(flag(started), 1);
    EXPECT_TRUE(manager->EventHasStarted());
    manager->EndEvent();
    EXPECT_EQ(flag(ended), 1);
    EXPECT_TRUE(manager->EventHasEnded());
    // Another event's marks are its own.
    serve("Summer", eventDocument("Summer", "15/05/2023", "20/06/2023"));
    EXPECT_FALSE(manager->EventHasStarted());
    EXPECT_FALSE(manager->EventHasEnded());
    // Read by key, because the manager now answers for Summer.
    EXPECT_EQ(flag(started), 1);
}

TEST_F(LiveOpsEvents, CollectedPointsCoverTheRangeEndsAndAReversedRange) {
    // debugFactor is the multiple expected with the switch on: 40..60 then gives points from 400
    // to 600.
    struct { int min, max, debugFactor; bool debug; } ranges[] = {
        {40, 60, 1, false}, {60, 40, 1, false}, {40, 60, 10, true}, {7, 7, 1, false}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(r.min) + ".." + std::to_string(r.max) + (r.debug ? " debug" : ""));
        manager->m_MinValue = r.min;
        manager->m_MaxValue = r.max;
        manager->m_Debug = r.debug;
        std::set<int> seen;
        // Enough draws to meet each value. If the 21 values of 40..60 are equally likely, a given
        // one is missed with probability (20/21)^2000, about 10^-42.
        for (int i = 0; i < 2000; ++i) {
            manager->CollectEvent();
            EXPECT_TRUE(manager->IsEventCollect());
            seen.insert(manager->Points());
        }
        const int lo = std::min(r.min, r.max), hi = std::max(r.min, r.max);
        // Both ends count: 60 - 40 + 1 = 21 values, and 7..7 gives one. The debug range also has
        // 21, so its points move in steps of ten.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(hi - lo + 1));
        EXPECT_EQ(*seen.begin(), lo * r.debugFactor);
        EXPECT_EQ(*seen.rbegin(), hi * r.debugFactor);
        manager->ResetResult();
        EXPECT_EQ(manager->Points(), 0);
        EXPECT_FALSE(manager->IsEventCollect());
    }
    // The edges of int neither wrap nor overflow.
    manager->m_MinValue = INT_MAX;
    manager->m_MaxValue = INT_MAX;
    // With both ends at INT_MAX, one more than the upper end and ten times the value both lie
    // outside int. The points must stop at INT_MAX.
    manager->m_Debug = true;
    manager->CollectEvent();
    EXPECT_EQ(manager->Points(), INT_MAX);
}

// With m_Debug on, the served name and dates are overridden: "Spring" gives way to "Christmas",
// the start 01/01/2030 to 15/05/2023, and the missing end is filled with 20/06/2023.
TEST_F(LiveOpsEvents, TheTestSwitchServesItsOwnEventAndDates) {
    manager->m_Debug = true;
    serve("Spring", R"({"Live_Ops_Event_Info":[{"Actual_event":"Christmas","Event_start_date":"01/01/2030"}]})");
    EXPECT_EQ(manager->currentEvent, "Christmas");
    ASSERT_NE(manager->GetCurrentCampain(), nullptr);
    EXPECT_EQ(manager->GetCurrentCampain()->Event_start_date, "15/05/2023");
    EXPECT_EQ(manager->GetCurrentCampain()->Event_end_date, "20/06/2023");
}

TEST_F(LiveOpsEvents, TheControllerMarksARunningEventStartedAndItsEndOnlyAfterThat) {
    serve("Spring", eventDocument("Spring", "15/05/2023", "20/06/2023"));
    // One minute before the midnight that closes the event, so it is still running.
    at("2023-06-19T23:59:00");
    LiveOpsEventsController* controller = nullptr;
    testkit::loadScene(runtime, "Watch", [&](Scene& s) { controller = &s.create("Watch").add<LiveOpsEventsController>(); }, 1);
    // One frame is enough for the started mark; the ended mark waits for a frame after the end has
    // passed.
    runtime.frame(kFrame);
    EXPECT_EQ(flag(keys::eventStarted("Spring")), 1);
    EXPECT_EQ(flag(keys::eventEnded("Spring")), 0);
    at("2023-06-20T00:00:01");
    runtime.frame(kFrame);
    EXPECT_EQ(flag(keys::eventEnded("Spring")), 1);
    // A later copy removes itself.
    testkit::loadScene(runtime, "Again", [](Scene& s) { s.create("Watch").add<LiveOpsEventsController>(); }, 2);
    // The second controller is gone after this frame, while the shared instance is still the first
    // one.
    runtime.frame(kFrame);
    EXPECT_TRUE(LiveOpsEventsController::instance.is(controller));
    EXPECT_EQ(runtime.componentsOfClass("LiveOpsEventsController").size(), 1u);
}

TEST_F(LiveOpsEvents, AnEventThatEndedBeforeThisDeviceSawItIsNeverMarked) {
    serve("Spring", eventDocument("Spring", "15/05/2023", "20/06/2023"));
    at("2023-07-01T00:00:00");
    testkit::loadScene(runtime, "Watch", [](Scene& s) { s.create("Watch").add<LiveOpsEventsController>(); }, 1);
    // The previous test needs one frame for each mark, so three frames would reveal an ended mark
    // that follows a started one.
    for (int i = 0; i < 3; ++i) runtime.frame(kFrame);
    EXPECT_EQ(flag(keys::eventStarted("Spring")), 0);
    EXPECT_EQ(flag(keys::eventEnded("Spring")), 0);
}

// The event play button: a random level of 3 to 30 with the first bus,
// through the menu's own route into the level.
TEST(EventsPlayButtonTest, PlaysARandomEventLevelWithTheFirstBusThroughTheMenu) {
    testkit::GameSession game;
    game.enterMenuPastTheGate();
    game.expect("scene == \"Menu\"");
    Runtime& runtime = game.runtime();
    auto& button = runtime.activeScene()->create("EventPlay").add<EventsPlayButton>();
    std::set<int> levels;
    {
        // Without going anywhere: the route is held back for the draws.
        auto route = MenuHooks::get().loadGamePlay;
        ASSERT_TRUE(route);
        int routes = 0;
        // The click still picks a level and saves the bus but changes no scene, so it can be
        // repeated thousands of times in one menu.
        MenuHooks::get().loadGamePlay = [&routes] { ++routes; };
        for (int i = 0; i < 3000; ++i) {
            // Put back to 4 before each click, so that the 0 read afterwards must have been
            // written by that click.
            runtime.settings().setInt(keys::SelectedPlayer, 4);
            button.onButtonClick();
            levels.insert(PlayRequest::level);
            EXPECT_EQ(runtime.settings().getInt(keys::SelectedPlayer), 0);
        }
        EXPECT_EQ(routes, 3000);
        // The real route has to be back before the last click, which is meant to enter the level.
        MenuHooks::get().loadGamePlay = route;
    }
    // Levels 3 to 30 inclusive are 30 - 3 + 1 = 28.
    EXPECT_EQ(levels.size(), 28u);
    EXPECT_EQ(*levels.begin(), EventsPlayButton::kFirstLevel);
    EXPECT_EQ(*levels.rbegin(), EventsPlayButton::kLastLevel);
    button.onButtonClick();
    // Kept to show that the request survives the scene change unaltered.
    const int level = PlayRequest::level;
    game.seconds(4.5);
    game.expect("scene == \"GamePlay\"");
    EXPECT_EQ(PlayRequest::level, level);
    // The level has no menu: its route is gone with the menu's manager.
    EXPECT_FALSE(MenuHooks::get().loadGamePlay);
}

}  // namespace
}  // namespace busrun
