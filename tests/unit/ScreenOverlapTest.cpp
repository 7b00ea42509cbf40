// Nothing on the game's screens sits on top of something else: laid out at
// the window sizes the game runs at, no text runs outside the panel it
// belongs to, no two texts or buttons of one screen overlap, and no popup
// half-hides a text or a button of the screen beneath it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Text.h"
#include "GameSession.h"

namespace busrun::testing {
namespace {

using testkit::GameSession;

struct WindowSize {
    float width, height;
};
// The usual window, a large one and the low-memory devices' size.
constexpr WindowSize kSizes[] = {{1280, 720}, {1920, 1080}, {1024, 576}};
// Edges that merely touch after rounding are not an overlap.
constexpr float kTolerancePixels = 1;

bool intersect(const ScreenRect& a, const ScreenRect& b) {
    return a.minX < b.maxX - kTolerancePixels && b.minX < a.maxX - kTolerancePixels &&
           a.minY < b.maxY - kTolerancePixels && b.minY < a.maxY - kTolerancePixels;
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.minX >= outer.minX - kTolerancePixels && inner.maxX <= outer.maxX + kTolerancePixels &&
           inner.minY >= outer.minY - kTolerancePixels && inner.maxY <= outer.maxY + kTolerancePixels;
}

bool isAncestor(const Object& a, const Object& b) {
    for (const Object* p = b.parent(); p; p = p->parent())
        if (p == &a) return true;
    return false;
}

bool isText(const Object& o) {
    const Text* t = o.get<Text>();
    return t && !t->text.empty();
}
bool isTextOrButton(const Object& o) { return isText(o) || o.get<Button>(); }

// A panel of its own: a drawn background smaller than the screen.
bool isPanel(const ScreenElement& e) {
    const Image* img = e.object->get<Image>();
    return img && !e.fillsScreen && img->sprite == "panel" && img->color.a > 0.5f;
}

std::string where(const Object& o) { return o.path(); }

// Every fault of the screens as laid out now at one window size.
std::vector<std::string> faults(const ScreenLayout& layout) {
    std::vector<std::string> found;
    const auto& all = layout.elements();
    std::vector<const ScreenElement*> seen;
    for (const ScreenElement& e : all)
        if (isTextOrButton(*e.object) && layout.visible(*e.object)) seen.push_back(&e);

    for (const ScreenElement* e : seen) {
        if (!isText(*e->object)) continue;
        for (const Object* p = e->object->parent(); p; p = p->parent()) {
            const ScreenElement* holder = layout.find(*p);
            if (!holder || !isPanel(*holder)) continue;
            if (!inside(e->rect, holder->rect)) found.push_back(where(*e->object) + " runs outside " + where(*p));
            break;
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t k = i + 1; k < seen.size(); ++k) {
            const ScreenElement& a = *seen[i];
            const ScreenElement& b = *seen[k];
            if (a.layer != b.layer || isAncestor(*a.object, *b.object) || isAncestor(*b.object, *a.object)) continue;
            if (intersect(a.rect, b.rect)) found.push_back(where(*a.object) + " overlaps " + where(*b.object));
        }
    for (const ScreenElement* e : seen)
        for (const ScreenElement& popup : all) {
            if (popup.layer <= e->layer || !isPanel(popup)) continue;
            if (intersect(e->rect, popup.rect) && !inside(e->rect, popup.rect))
                found.push_back(where(*e->object) + " is half under " + where(*popup.object));
        }
    return found;
}

void expectNoOverlaps(GameSession& game, const std::string& screen) {
    for (const WindowSize& size : kSizes) {
        const ScreenLayout layout(game.runtime(), size.width, size.height);
        std::ostringstream list;
        for (const std::string& f : faults(layout)) list << "\n  " << f;
        EXPECT_TRUE(list.str().empty()) << screen << " at " << size.width << "x" << size.height << ":" << list.str();
    }
}

void startLevel(GameSession& game, const std::string& play) {
    game.run(play);
    game.seconds(2);
    // A bet run starts without the briefing.
    if (game.value("shown levelDescriptionPanel") == true) {
        game.run("tap levelDescriptionPanel/OK");
        game.frames(1);
        game.run("tap enginePanel/OK");
    }
    game.run("tap GamePlayPanel/engineButton");
    game.seconds(1);
}

// In the menu with no simulated ads on the screens.
void enterMenu(GameSession& game) {
    game.run("ads appopen fails");
    game.run("ads banner fails");
    game.run("ads interstitial none");
    game.run("prefs int PrivacyAccepted 1");
    game.run("prefs int TotalCash 2500");
    game.run("load Menu");
    game.frames(2);
}

TEST(ScreenOverlaps, NoneOnTheMenusAtAnyWindowSize) {
    GameSession game;
    enterMenu(game);
    game.run("tap dailyRewardMainPanel/Close");
    game.frames(2);
    expectNoOverlaps(game, "menu");
    game.run("tap MenuPanel/Play");
    game.seconds(1.5);
    expectNoOverlaps(game, "level grid");
    game.run("load Menu");
    game.frames(2);
    game.run("tap dailyRewardMainPanel/Close");
    game.run("tap MenuPanel/Store");
    game.frames(60);
    expectNoOverlaps(game, "store");
}

TEST(ScreenOverlaps, NoneOnTheLevelsScreensAtAnyWindowSize) {
    GameSession game;
    enterMenu(game);

    game.run("play 3 story");
    game.seconds(2);
    expectNoOverlaps(game, "briefing");
    game.run("tap levelDescriptionPanel/OK");
    game.frames(1);
    game.run("tap enginePanel/OK");
    game.run("tap GamePlayPanel/engineButton");
    game.seconds(1);
    expectNoOverlaps(game, "driving");
    game.run("tap GamePlayPanel/PauseButton");
    game.frames(2);
    expectNoOverlaps(game, "pause");
    game.run("tap PausePanel/Resume");
    game.frames(2);
    game.run("call GameManagerU.showlevelComplete");
    game.frames(2);
    game.run("show rateuspanelNew");
    game.frames(1);
    expectNoOverlaps(game, "complete with rating");

    startLevel(game, "play 3 story");
    game.run("call GameManagerU.showLevelFailed");
    game.frames(2);
    expectNoOverlaps(game, "failed");

    startLevel(game, "play 2 bet");
    expectNoOverlaps(game, "bet run");
}

}  // namespace
}  // namespace busrun::testing
