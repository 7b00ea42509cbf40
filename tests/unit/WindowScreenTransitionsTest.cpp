// The screens' fades, on clocks given by the test: a screen comes in over
// the fade's length and is clickable from its first frame; one that goes
// fades out in its last place; a window that shows screens at once has
// neither.

#include <gtest/gtest.h>

#include "frontend/ScreenTransitions.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiRect.h"
#include "BootFixture.h"

namespace busrun::testing {
namespace {

constexpr double kFade = ScreenTransitions::kFadeSeconds;

// A panel with one button as its child, each with an image, so closing the panel takes two drawn
// objects off the screen.
struct PauseScreen {
    Runtime runtime;
    Object* panel = nullptr;
    Object* resume = nullptr;

    PauseScreen() {
        testkit::loadScene(runtime, "Screens", [&](Scene& s) {
            panel = &s.create("PausePanel");
            auto& r = panel->add<UiRect>();
            r.width = 400;
            r.height = 300;
            panel->add<Image>().sprite = "panel";
            resume = &panel->createChild("Resume");
            auto& b = resume->add<UiRect>();
            b.width = 200;
            b.height = 60;
            resume->add<Image>().sprite = "button";
            resume->add<Button>().label = "Resume";
        });
    }
    // Built anew on each call, so a change made with setActive() shows up in the next layout, not
    // in one already held.
    ScreenLayout layout() const { return ScreenLayout(runtime, 1280, 720); }
    // progress() takes a position in the layout's elements, so the index must be looked up in the
    // same layout that was last given to begin(). An object that isn't laid out is recorded as a
    // failure, and the 0 returned lets the test run on.
    std::size_t indexOf(const ScreenLayout& layout, const Object& o) const {
        for (std::size_t i = 0; i < layout.elements().size(); ++i)
            if (layout.elements()[i].object == &o) return i;
        ADD_FAILURE() << o.name() << " is not laid out";
        return 0;
    }
};

TEST(ScreenTransitions, AScreenFadesInAndOutAndIsClickableAtOnce) {
    PauseScreen screen;
    ScreenTransitions fades;
    const double shownAt = 10;
    {
        const ScreenLayout layout = screen.layout();
        // begin() opens each frame with its layout and time; progress(), ghosts() and remaining()
        // then answer for that frame. The first layout to hold the panel starts its fade, hence 0
        // here.
        fades.begin(layout, shownAt);
        EXPECT_EQ(fades.progress(screen.indexOf(layout, *screen.resume)), 0);
        EXPECT_TRUE(layout.clickable(*screen.resume)) << "the fade is only drawn";
    }
    float last = 0;
    // Only a steady rise strictly between 0 and 1 is asked for, so the curve of the fade may
    // change without breaking this.
    for (double t : {0.25, 0.5, 0.75}) {
        const ScreenLayout layout = screen.layout();
        fades.begin(layout, shownAt + t * kFade);
        const float p = fades.progress(screen.indexOf(layout, *screen.resume));
        EXPECT_GT(p, last) << t;
        EXPECT_LT(p, 1) << t;
        last = p;
    }
    // At exactly the fade's length the screen must be fully in, and with nothing closed yet there
    // are no ghosts.
    fades.begin(screen.layout(), shownAt + kFade);
    EXPECT_EQ(fades.progress(0), 1);
    EXPECT_TRUE(fades.ghosts().empty());

    // Closed: both its objects fade out where they were.
    screen.panel->setActive(false);
    const double goneAt = 20;
    // This is the first layout without the panel, so the fade out counts from 20, not from the
    // setActive() call, which carries no time. The panel and its button become the two ghosts,
    // both still whole.
    fades.begin(screen.layout(), goneAt);
    ASSERT_EQ(fades.ghosts().size(), 2u);
    for (const auto& g : fades.ghosts()) EXPECT_EQ(fades.remaining(g), 1);
    fades.begin(screen.layout(), goneAt + kFade / 2);
    ASSERT_EQ(fades.ghosts().size(), 2u);
    // Halfway through, a ghost must be partly faded but still listed.
    EXPECT_GT(fades.remaining(fades.ghosts()[0]), 0);
    EXPECT_LT(fades.remaining(fades.ghosts()[0]), 1);
    // Slightly past the end, so the check doesn't hang on how the exact last moment is rounded.
    fades.begin(screen.layout(), goneAt + kFade * 1.01);
    EXPECT_TRUE(fades.ghosts().empty());

    // Shown again, it comes in anew.
    screen.panel->setActive(true);
    const ScreenLayout again = screen.layout();
    // The objects are the same as before, yet their earlier finished fade must not be remembered:
    // progress starts from 0 again.
    fades.begin(again, goneAt + 2 * kFade);
    EXPECT_EQ(fades.progress(screen.indexOf(again, *screen.resume)), 0);
}

TEST(ScreenTransitions, AWindowThatShowsScreensAtOnceHasNoFades) {
    PauseScreen screen;
    ScreenTransitions fades;
    // Set before the first begin(), so even the first frame shows the screen whole.
    fades.setAnimated(false);
    const ScreenLayout layout = screen.layout();
    fades.begin(layout, 0);
    EXPECT_EQ(fades.progress(screen.indexOf(layout, *screen.resume)), 1);
    screen.panel->setActive(false);
    // Only 0.01 s after the screen was shown, the closed panel must already leave no ghosts
    // behind.
    fades.begin(screen.layout(), 0.01);
    EXPECT_TRUE(fades.ghosts().empty());
}

}  // namespace
}  // namespace busrun::testing
