// The level grid of the menu, the ten-level selector and the timed lock
// over the bet-mode entry.

#include "menu/LevelSelection.h"
#include "menu/LevelSelectionDemo.h"
#include "menu/Lock.h"
#include "menu/MenuManager.h"
#include "menu/ScrollChecker.h"
#include "menu/SelectionBox.h"
#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "scenes/MenuParts.h"
#include "scenes/UiFactory.h"

namespace busrun::scenes {

namespace {

constexpr int kGridLevels = 30;
constexpr int kColumns = 10;
constexpr float kBoxSize = 96, kBoxStep = 112;
constexpr Color kGridBackground{0.08f, 0.12f, 0.20f, 1};
constexpr Color kOpenStrip{0.30f, 0.80f, 0.35f, 1};
constexpr Color kLockTint{0.25f, 0.25f, 0.28f, 0.85f};
constexpr Color kHighlight{1.0f, 0.80f, 0.15f, 1};
constexpr Color kNumberColour{0.10f, 0.14f, 0.22f, 1};
constexpr Color kLevelPicture{0.25f, 0.45f, 0.85f, 1};

std::string twoDigits(int n) { return SelectionBox::numberText(n); }

SelectionBox& buildBox(Object& grid, int level) {
    const int index = level - 1;
    const float x = (static_cast<float>(index % kColumns) - (kColumns - 1) / 2.0f) * kBoxStep;
    const float y = 120 - static_cast<float>(index / kColumns) * kBoxStep;
    Object& o = grid.createChild("Level" + twoDigits(level));
    ui::place(o, {0.5f, 0.5f, x, y, kBoxSize, kBoxSize});
    o.add<Image>().sprite = "button";
    auto& box = o.add<SelectionBox>();
    box.Level = level;
    auto& button = o.add<Button>();
    button.interactable = false;
    button.bind(box, "SelectLevel");
    box.m_button = Ref<Button>(button);

    Object& open = ui::image(o, "Unlocked", "open_strip", {0.5f, 0, 0, 10, 70, 10}, kOpenStrip).object();
    open.setActive(false);
    box.m_unlockedPanel = Ref<Object>(open);
    Object& locked = ui::image(o, "Locked", "lock", {0.5f, 0.5f, 0, 0, kBoxSize, kBoxSize}, kLockTint).object();
    box.m_unlockButton = Ref<Object>(locked);
    Object& chosen = ui::image(o, "Selected", "highlight", {0.5f, 1, 0, -8, 70, 10}, kHighlight).object();
    chosen.setActive(false);
    box.m_selectionObject = Ref<Object>(chosen);
    Text& number = ui::label(o, "Number", twoDigits(level), {0.5f, 0.5f, 0, 0, kBoxSize, 60}, 36);
    number.color = kNumberColour;
    box.m_numberText = Ref<Text>(number);
    return box;
}

void buildGrid(const MenuParts& parts, LevelSelectionDemo& grid) {
    MenuManager& m = parts.menu;
    Object& panel = ui::panel(parts.canvas, "LevelSelectionPanel", ui::kFullScreen, kGridBackground);
    m.LevelSelectionPanel = Ref<Object>(panel);
    ui::label(panel, "Heading", "Choose a level", {0.5f, 0.88f, 0, 0, 600, 70}, 50);

    Object& boxes = panel.createChild("LevelGrid");
    ui::place(boxes, ui::kFullScreen);
    for (int level = 1; level <= kGridLevels; ++level) grid.m_boxes.emplace_back(&buildBox(boxes, level));
    grid.m_levelsSelection = Ref<Object>(panel);

    Object& bar = panel.createChild("LevelScroll");
    ui::place(bar, {0.5f, 0, 0, 110, 900, 26});
    bar.add<Image>().sprite = "track";
    auto& scroll = bar.add<Scrollbar>();
    scroll.size = 0.3f;
    auto& checker = panel.add<ScrollChecker>();
    checker.rect = Ref<Scrollbar>(scroll);
    scroll.onValueChanged = [&checker](float value) { checker.ListenerMethod(value); };

    Object& next = ui::label(panel, "NextBtn", "Open levels glow; locked ones wait", {0.5f, 0, 0, 50, 700, 40}, 24).object();
    next.add<Animator>().setBool("attention", true);
    grid.NextBtn = Ref<Object>(next);

    Button& back = ui::button(panel, "Back", "Back", {0, 1, 110, -60, 180, 70}, grid, "onClickBack");
    back.bind(m, "ShowMenu");
    panel.setActive(false);
}

void buildTenLevelSelector(const MenuParts& parts, LevelSelection& selector) {
    Object& panel = ui::panel(parts.canvas, "LevelSelectionOld", ui::kFullScreen, kGridBackground);
    for (int n = 1; n <= LevelSelection::kLevels; ++n) {
        const float x = (static_cast<float>((n - 1) % 5) - 2) * 130;
        const float y = n <= 5 ? 200 : 80;
        Button& b = ui::button(panel, "Level" + std::to_string(n), std::to_string(n), {0.5f, 0.5f, x, y, 110, 100},
                               selector, "onClickLevel");
        b.clearBindings();
        b.bind(selector, "onClickLevel", {std::to_string(n)});
        selector.LevelImages.push_back("level_" + std::to_string(n));
    }
    selector.LevelName = Ref<Text>(ui::label(panel, "LevelName", "Level 1", {0.5f, 0.5f, 0, -40, 400, 60}, 40));
    Button& load = ui::button(panel, "LoadLevelBtn", "Play", {0.5f, 0.5f, 0, -140, 260, 90}, selector, "OnClickNext");
    load.object().get<Image>()->color = kLevelPicture;
    selector.LoadLevelBtn = Ref<Button>(load);
    Object& lock = ui::image(panel, "LockImage", "lock", {0.5f, 0.5f, 0, -140, 260, 90}, kLockTint).object();
    lock.setActive(false);
    selector.LockImage = Ref<Object>(lock);
    ui::button(panel, "Back", "Back", {0, 1, 110, -60, 180, 70}, selector, "onClickBack");
    panel.setActive(false);
}

// The lock covers the bet-mode entry until a video opens it for a day.
void buildTimedLock(const MenuParts& parts) {
    Object* entry = findInMenu(parts, "BetModeButton");
    if (!entry) return;
    Object& overlay = ui::panel(*entry, "Lock", {0.5f, 0.5f, 0, 0, 300, 150}, {0.08f, 0.08f, 0.10f, 0.9f});
    auto& lock = overlay.add<Lock>();
    ui::label(overlay, "Text", "Bet mode locked", {0.5f, 0.75f, 0, 0, 280, 40}, 26);
    ui::button(overlay, "WatchVideo", "Open 24 h (Video)", {0.5f, 0.3f, 0, 0, 270, 60}, lock, "UnlockLeverFor24h");
}

}  // namespace

void buildLevelGrid(const MenuParts& parts) {
    buildGrid(parts, *parts.menuObject.get<LevelSelectionDemo>());
    buildTenLevelSelector(parts, *parts.menuObject.get<LevelSelection>());
    buildTimedLock(parts);
    auto& grid = *parts.menuObject.get<LevelSelectionDemo>();
    if (Object* menuPanel = findInMenu(parts, "MenuPanel")) grid.m_menuUI = Ref<Object>(*menuPanel);
}

}  // namespace busrun::scenes
