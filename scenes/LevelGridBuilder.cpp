// The level grid of the menu, the ten-level selector and the timed lock
// over the bet-mode entry, from assets/screens/level_grid.json and
// bet_lock.json.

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
#include "scenes/ScreenLoader.h"

namespace busrun::scenes {

namespace {

constexpr int kGridLevels = 30;
constexpr const char* kScreenFile = "level_grid.json";
constexpr const char* kLockFile = "bet_lock.json";

std::string twoDigits(int n) { return SelectionBox::numberText(n); }

// Puts the SelectionBox on the same object as its Button, which is how the SelectLevel operation
// finds the box from the pressed button. The path must lead to an object with Unlocked, Locked,
// Selected and Number under it.
SelectionBox& wireBox(const ScreenLoader& screens, const std::string& path, int level) {
    auto& box = screens.at(path).add<SelectionBox>();
    box.Level = level;
    box.m_button = Ref<Button>(screens.get<Button>(path));
    box.m_unlockedPanel = Ref<Object>(screens.at(path + "/Unlocked"));
    box.m_unlockButton = Ref<Object>(screens.at(path + "/Locked"));
    box.m_selectionObject = Ref<Object>(screens.at(path + "/Selected"));
    box.m_numberText = Ref<Text>(screens.get<Text>(path + "/Number"));
    return box;
}

void wireGrid(const ScreenLoader& screens, MenuManager& m, LevelSelectionDemo& grid) {
    Object& panel = screens.at("LevelSelectionPanel");
    m.LevelSelectionPanel = Ref<Object>(panel);
    // Boxes are appended in level order. The object names end in what SelectionBox::numberText
    // gives, so a change to that format must be matched by the names in level_grid.json.
    for (int level = 1; level <= kGridLevels; ++level)
        grid.m_boxes.emplace_back(&wireBox(screens, "LevelSelectionPanel/LevelGrid/Level" + twoDigits(level), level));
    grid.m_levelsSelection = Ref<Object>(panel);

    auto& scroll = screens.at("LevelSelectionPanel/LevelScroll").add<Scrollbar>();
    scroll.size = 0.3f;
    auto& checker = panel.add<ScrollChecker>();
    checker.rect = Ref<Scrollbar>(scroll);
    // The callback holds a bare reference to the checker, so the checker must live as long as the
    // scroll bar can call it. It sits on the panel above the bar.
    scroll.onValueChanged = [&checker](float value) { checker.ListenerMethod(value); };

    Object& next = screens.at("LevelSelectionPanel/NextBtn");
    next.add<Animator>().setBool("attention", true);
    grid.NextBtn = Ref<Object>(next);
}

void wireTenLevelSelector(const ScreenLoader& screens, LevelSelection& selector) {
    // These picture names carry the plain number, level_1 and level_2 onwards, unlike the grid's
    // box names, which go through numberText.
    for (int n = 1; n <= LevelSelection::kLevels; ++n) selector.LevelImages.push_back("level_" + std::to_string(n));
    selector.LevelName = Ref<Text>(screens.get<Text>("LevelSelectionOld/LevelName"));
    selector.LoadLevelBtn = Ref<Button>(screens.get<Button>("LevelSelectionOld/LoadLevelBtn"));
    selector.LockImage = Ref<Object>(screens.at("LevelSelectionOld/LockImage"));
}

// The lock covers the bet-mode entry until a video opens it for a day.
void buildTimedLock(const MenuParts& parts) {
    // The entry is searched for by name, so the screen that holds it has to be built first.
    // Without it no lock is made.
    Object* entry = findInMenu(parts, "BetModeButton");
    if (!entry) return;
    // Loaded under the entry itself, not under the canvas, so the lock belongs to the button it
    // covers.
    ScreenLoader screens(kLockFile, *entry);
    auto& lock = screens.at("Lock").add<Lock>();
    ScreenOperations ops;
    ops.forward(lock, {"UnlockLeverFor24h"});
    screens.bind(ops);
}

}  // namespace

// The menu object must already carry both LevelSelectionDemo and LevelSelection, as
// buildMenuObject leaves it, because their pointers are used unchecked. The operations are
// gathered after the wiring and bound in one go.
void buildLevelGrid(const MenuParts& parts) {
    auto& grid = *parts.menuObject.get<LevelSelectionDemo>();
    auto& selector = *parts.menuObject.get<LevelSelection>();
    ScreenLoader screens(kScreenFile, parts.canvas);
    wireGrid(screens, parts.menu, grid);
    wireTenLevelSelector(screens, selector);
    ScreenOperations ops;
    // One operation serves all the boxes: it takes the SelectionBox from the pressed button's own
    // object, so a button using it must have been through wireBox.
    ops.on("SelectLevel", [](Button& b, const std::vector<std::string>&) { b.bind(*b.object().get<SelectionBox>(), "SelectLevel"); });
    ops.forward(grid, {"onClickBack"});
    ops.forward(parts.menu, {"ShowMenu"});
    ops.forward(selector, {"onClickLevel", "OnClickNext"});
    // The grid already forwards its own onClickBack, so the selector's method of the same name
    // goes under a different operation name.
    ops.forwardAs("SelectorBack", selector, "onClickBack");
    screens.bind(ops);
    buildTimedLock(parts);
    if (Object* menuPanel = findInMenu(parts, "MenuPanel")) grid.m_menuUI = Ref<Object>(*menuPanel);
}

}  // namespace busrun::scenes
