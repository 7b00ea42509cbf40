/*
 * Turns the saved count of finished levels into open boxes on the grid and records which level the
 * player picks. Awake publishes the instance, resets the pick and creates missing saved keys, so
 * start can read the progress and open the boxes. Picking a box changes only the in-memory level
 * and the selection marks; the saved current level is written separately and is always 1 here.
 * Refreshing repeats the opening without the per-box log lines, and nothing in this class closes a
 * box again.
 */
#include "menu/LevelSelectionDemo.h"

#include "menu/MenuCalls.h"
#include "menu/MenuManager.h"
#include "menu/SelectionBox.h"
#include "platform/Animator.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"
#include "state/SavedState.h"

namespace busrun {

namespace {
constexpr int kAllLevelsDone = 30;
constexpr const char* kAttention = "attention";

}  // namespace

void LevelSelectionDemo::awake() {
    instance = Ref<LevelSelectionDemo>(this);
    // This reference is bound to PlayRequest::level, so a new grid also resets the level that
    // other users of PlayRequest see.
    currentLevel = kSceneLevel;
    auto& s = runtime().settings();
    if (!s.hasKey(keys::CurrentLevel)) s.setInt(keys::CurrentLevel, 1);
    if (!s.hasKey(keys::Levels)) s.setInt(keys::Levels, 0);
}

int LevelSelectionDemo::levelsDone() const { return saved::levelsCompleted(runtime().settings(), runtime().log()); }

void LevelSelectionDemo::start() {
    auto& s = runtime().settings();
    const int levels = levelsDone();
    runtime().log().line("Level " + std::to_string(levels));
    openBoxesUpTo(levels, true);
    s.setInt(keys::CurrentLevel, 1);
}

void LevelSelectionDemo::openBoxesUpTo(int levels, bool logEach) {
    const int boxes = static_cast<int>(m_boxes.size());
    // The bound is inclusive because the level after the last finished one is open too: 0 done
    // opens box 0 (level 1), and 3 done opens boxes 0 to 3 (levels 1 to 4).
    for (int i = 0; i <= levels; ++i) {
        // With 30 boxes and 30 levels done, i reaches 30 and the loop ends here, after every box
        // has been opened.
        if (i >= boxes) {
            runtime().log().line("LOOP:::" + std::to_string(i) + " is bigger than level panels in UI : " + std::to_string(boxes));
            return;
        }
        if (SelectionBox* box = m_boxes[static_cast<std::size_t>(i)].get()) box->SetBoxActive(true);
        if (logEach) runtime().log().line("LOOP:::" + std::to_string(i));
    }
}

void LevelSelectionDemo::levelSelection(int level) {
    currentLevel = level;
    // Every box is visited, not just the chosen one, so that the previous selection mark goes out.
    for (const auto& ref : m_boxes)
        if (SelectionBox* box = ref.get()) box->SetSelectionActive(box->Level == level);
    menu::playNextSound();
}

void LevelSelectionDemo::GoToBusSelection() {
    setActive(m_busSelection, true);
    setActive(m_storeObjects, true);
    setActive(m_menuUI, false);
    setActive(m_levelsSelection, false);
}

void LevelSelectionDemo::OnClickNext() {
    if (MenuManager* menu = MenuManager::instance.get()) menu->onclickstorelevelselection();
}

void LevelSelectionDemo::onClickBack() { menu::playBackSound(); }

void LevelSelectionDemo::UnlockLevels() {
    auto& s = runtime().settings();
    const int levels = levelsDone();
    // The count never exceeds 30, so only a player who has finished every level gets past this
    // line.
    if (levels < kAllLevelsDone) return;
    if (Object* next = NextBtn.get())
        if (auto* animator = next->get<Animator>()) animator->setBool(kAttention, false);
    currentLevel = 1;
    runtime().log().line("Level  " + std::to_string(levels));
    // Capped at the last box: 30 levels and 30 boxes give 29. An empty grid gives -1, and the loop
    // below does not run.
    const int last = std::min(levels, static_cast<int>(m_boxes.size()) - 1);
    for (int i = 0; i <= last; ++i)
        if (SelectionBox* box = m_boxes[static_cast<std::size_t>(i)].get()) box->SetBoxActive(true);
    s.setInt(keys::CurrentLevel, 1);
}

void LevelSelectionDemo::RefreshUnlockedLevels() { openBoxesUpTo(levelsDone(), false); }

void LevelSelectionDemo::describe(Describe<LevelSelectionDemo>& d) {
    // The first two are static and go in by plain address; the others are members of the instance.
    d.field("instance", &instance)
     .field("currentLevel", &currentLevel)
     .field("m_boxes", &LevelSelectionDemo::m_boxes)
     .field("m_busSelection", &LevelSelectionDemo::m_busSelection)
     .field("m_storeObjects", &LevelSelectionDemo::m_storeObjects)
     .field("m_menuUI", &LevelSelectionDemo::m_menuUI)
     .field("m_levelsSelection", &LevelSelectionDemo::m_levelsSelection)
     .field("NextBtn", &LevelSelectionDemo::NextBtn)
     .operation("levelSelection", &LevelSelectionDemo::levelSelection)
     .operation("GoToBusSelection", &LevelSelectionDemo::GoToBusSelection)
     .operation("OnClickNext", &LevelSelectionDemo::OnClickNext)
     .operation("onClickBack", &LevelSelectionDemo::onClickBack)
     .operation("UnlockLevels", &LevelSelectionDemo::UnlockLevels)
     .operation("RefreshUnlockedLevels", &LevelSelectionDemo::RefreshUnlockedLevels);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(LevelSelectionDemo)
