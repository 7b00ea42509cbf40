// What a player sees and can press: the screen layout that the window draws
// and hit-tests with, and the runner's visible / clickable checks read.

#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "BootFixture.h"

namespace busrun::testing {
namespace {

// Builds small screens in code and asks the layout which objects a player could see or press in a
// 1280 by 720 window. The helpers make panels and buttons from a rectangle centred on its offset,
// and Screens puts them under one canvas in a loaded scene. Children created later are drawn above
// earlier ones, so the order of the build calls decides what covers what. After changing an
// object, a test asks for a new layout and checks again.
UiRect& placed(Object& o, float x, float y, float w, float h) {
    auto& r = o.add<UiRect>();
    r.offsetX = x;
    r.offsetY = y;
    r.width = w;
    r.height = h;
    return r;
}

// Fills the whole window by default. It has an image but no Button, so it can cover things and
// take clicks without being clickable; alpha decides whether what lies beneath still shows.
Object& panel(Object& parent, const std::string& name, float alpha, float x = 0, float y = 0, float w = 1280,
              float h = 720) {
    Object& o = parent.createChild(name);
    placed(o, x, y, w, h);
    auto& img = o.add<Image>();
    img.sprite = "panel";
    img.color = {0.1f, 0.1f, 0.1f, alpha};
    return o;
}

Object& button(Object& parent, const std::string& name, float x, float y) {
    Object& o = parent.createChild(name);
    placed(o, x, y, 200, 60);
    o.add<Image>().sprite = "button";
    o.add<Button>().label = name;
    return o;
}

struct Screens {
    Runtime runtime;
    Object* canvas = nullptr;

    template <class Build>
    explicit Screens(Build build) {
        // The build callback runs during this load, so the pointers a test sets in it are ready
        // when the constructor returns.
        testkit::loadScene(runtime, "Screens", [&](Scene& s) {
            canvas = &s.create("Canvas");
            build(*canvas);
        });
    }
    // Makes a new layout on each call, so it includes changes made since the last one.
    ScreenLayout layout() const { return ScreenLayout(runtime, 1280, 720); }
};

TEST(ScreenLayout, AnOpaquePanelDrawnAboveHidesAndBlocksWhatIsBeneath) {
    Object* menuButton = nullptr;
    Object* cover = nullptr;
    Object* glass = nullptr;
    Screens screens([&](Object& c) {
        menuButton = &button(c, "Play", 0, 0);
        glass = &panel(c, "Glass", 0.3f);  // tinted, not opaque: seen through, but it takes the click
        cover = &panel(c, "Cover", 1, 0, 0, 1280, 720);
    });
    EXPECT_FALSE(screens.layout().visible(*menuButton));
    EXPECT_FALSE(screens.layout().clickable(*menuButton));
    EXPECT_TRUE(screens.layout().visible(*cover));

    // Covers are taken away one at a time, so each check has a single reason: first the tinted
    // glass alone, then nothing above, then the button's own flag.
    cover->setActive(false);
    EXPECT_TRUE(screens.layout().visible(*menuButton)) << "a tint lets the button show";
    EXPECT_FALSE(screens.layout().clickable(*menuButton)) << "a panel above takes the click";
    glass->setActive(false);
    EXPECT_TRUE(screens.layout().clickable(*menuButton));
    menuButton->get<Button>()->interactable = false;
    EXPECT_FALSE(screens.layout().clickable(*menuButton));
}

TEST(ScreenLayout, HalfCoveredStillShowsButMostlyCoveredDoesNot) {
    Object* label = nullptr;
    Object* cover = nullptr;
    Screens screens([&](Object& c) {
        label = &c.createChild("Label");
        placed(*label, 0, 0, 400, 100);
        label->add<Text>().text = "Level Complete";
        // The label spans -200 to 200 and this cover -200 to -100, so 100 of its 400 units are
        // hidden.
        cover = &panel(c, "Cover", 1, -150, 0, 100, 100);  // covers a quarter, from the left
    });
    EXPECT_TRUE(screens.layout().visible(*label));
    cover->get<UiRect>()->width = 300;  // three quarters
    // Now the cover spans -200 to 100, hiding 300 of 400.
    cover->get<UiRect>()->offsetX = -50;
    EXPECT_FALSE(screens.layout().visible(*label));
    label->get<Text>()->text.clear();
    // With the cover gone, the empty text is the only reason left for not being visible.
    cover->setActive(false);
    EXPECT_FALSE(screens.layout().visible(*label)) << "an empty text draws nothing";
}

TEST(ScreenLayout, ARingShowsOnlyOnceItBeginsToFill) {
    Image* ring = nullptr;
    Screens screens([&](Object& c) {
        Object& o = c.createChild("Ring");
        placed(o, 0, 0, 90, 90);
        ring = &o.add<Image>();
        ring->fillMethod = Image::FillMethod::Radial;
        // The ring keeps its 90 by 90 rectangle, but at fill 0 nothing of it is drawn.
        ring->setFillAmount(0);
    });
    EXPECT_FALSE(screens.layout().visible(ring->object()));
    ring->setFillAmount(0.3f);
    EXPECT_TRUE(screens.layout().visible(ring->object()));
}

TEST(ScreenLayout, OffTheWindowIsNotVisible) {
    Object* b = nullptr;
    // The button spans 1100 to 1300 from the centre while the window ends at 640. At offset 500 it
    // spans 400 to 600 and fits.
    Screens screens([&](Object& c) { b = &button(c, "FarRight", 1200, 0); });
    EXPECT_FALSE(screens.layout().visible(*b));
    EXPECT_FALSE(screens.layout().clickable(*b));
    b->get<UiRect>()->offsetX = 500;
    EXPECT_TRUE(screens.layout().visible(*b));
}

TEST(ScreenLayout, APopupComesAboveTheScreensAfterItAndOnlyItsButtonsTakeClicks) {
    Object* popup = nullptr;
    Object* close = nullptr;
    Object* removeAds = nullptr;
    Screens screens([&](Object& c) {
        popup = &panel(c, "Popup", 1, 0, 0, 600, 400);
        popup->add<Modal>();
        close = &button(*popup, "Close", 0, 0);
        // Later in the tree, so it would be drawn over the popup.
        removeAds = &button(c, "RemoveAds", 0, 0);
        // Spans -600 to -400 across, clear of the popup's -300 to 300, so only the modal rule can
        // keep it from taking clicks.
        button(c, "Settings", -500, 300);
    });
    const ScreenLayout layout = screens.layout();
    EXPECT_TRUE(layout.visible(*close));
    EXPECT_TRUE(layout.clickable(*close));
    EXPECT_FALSE(layout.visible(*removeAds)) << "the popup hides the button beneath it";
    EXPECT_FALSE(layout.clickable(*removeAds));
    EXPECT_EQ(layout.clickableButtons(), (std::vector<Object*>{close}))
        << "a button beside the popup is dimmed and takes no click";
    // Layer 0 has no entry in layerStarts: the single entry belongs to layer 1 and is the index of
    // the popup's own panel among the elements.
    EXPECT_EQ(layout.topLayer(), 1);
    ASSERT_EQ(layout.layerStarts().size(), 1u);
    EXPECT_EQ(layout.elements()[layout.layerStarts()[0]].object, popup);

    popup->setActive(false);
    EXPECT_TRUE(screens.layout().clickable(*removeAds));
}

TEST(ScreenLayout, AThingOfThe3DPictureIsVisibleWhenACameraSeesItUncovered) {
    Object* bus = nullptr;
    Object* camera = nullptr;
    Object* menu = nullptr;
    Screens screens([&](Object& c) {
        camera = &c.createChild("Camera");
        camera->add<Camera>();
        camera->transform().setLocalPosition({0, 0, -10});
        bus = &c.createChild("Bus");
        // The bus has no shape of its own, so its child's shape must count for it.
        bus->createChild("Body").add<Shape>();
        menu = &panel(c, "Menu", 1);
        menu->setActive(false);
    });
    EXPECT_TRUE(visibleInWorld(screens.runtime, screens.layout(), *bus));
    menu->setActive(true);
    EXPECT_FALSE(visibleInWorld(screens.runtime, screens.layout(), *bus)) << "an opaque menu covers the picture";
    menu->setActive(false);
    camera->transform().setLocalEuler({0, 180, 0});
    EXPECT_FALSE(visibleInWorld(screens.runtime, screens.layout(), *bus)) << "behind the camera";
    // Turned back to face the bus, so that the inactive camera is the only reason for the last
    // result.
    camera->transform().setLocalEuler({0, 0, 0});
    camera->setActive(false);
    EXPECT_FALSE(visibleInWorld(screens.runtime, screens.layout(), *bus)) << "no camera draws it";
}

}  // namespace
}  // namespace busrun::testing
