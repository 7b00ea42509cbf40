#include "app/SaveNotice.h"

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace busrun {

namespace {

// In reference pixels: a strip along the top edge, clear of the corners
// where the screens keep their coin counters and back buttons.
constexpr float kStripWidth = 640;
constexpr float kStripHeight = 56;
constexpr float kStripGap = 6;
constexpr float kFontSize = 20;
// See-through, so that nothing beneath counts as hidden by it.
constexpr Color kStripColor{0.55f, 0.08f, 0.06f, 0.85f};
constexpr const char* kStripSprite = "notice";

}  // namespace

void SaveNotice::create(Runtime& runtime) {
    // Known by name to the scenario language from the start.
    classInfoOf<SaveNotice>();
    Object& root = runtime.persistentScene().create(kObjectName);
    root.add<Overlay>();
    // A screen of its own, over the whole window, drawing nothing itself.
    UiRect& screen = root.add<UiRect>();
    screen.width = ScreenLayout::kReferenceWidth;
    screen.height = ScreenLayout::kReferenceHeight;
    Object& strip = root.createChild(kStripName);
    UiRect& rect = strip.add<UiRect>();
    rect.anchorX = 0.5f;
    rect.anchorY = 1;
    rect.offsetY = -(kStripHeight / 2 + kStripGap);
    rect.width = kStripWidth;
    rect.height = kStripHeight;
    Image& image = strip.add<Image>();
    image.sprite = kStripSprite;
    image.color = kStripColor;
    Text& text = strip.add<Text>();
    text.fontSize = kFontSize;
    strip.setActive(false);
    root.add<SaveNotice>();
}

void SaveNotice::update() {
    const std::string& problem = runtime().settings().saveProblem();
    if (problem == shown) return;
    shown = problem;
    Object* strip = object().findChild(kStripName);
    if (!strip) return;
    if (Text* text = strip->get<Text>()) text->text = std::string(kHeadline) + "\n" + problem;
    strip->setActive(!problem.empty());
}

}  // namespace busrun
