/*
 * Handles one box of the level grid: its number, its locked or unlocked look, its selection mark
 * and the press that picks its level. A press hands the level to the grid, which then leads on to
 * the bus selection.
 */
#include "menu/SelectionBox.h"

#include "menu/LevelSelectionDemo.h"
#include "menu/MenuCalls.h"
#include "modes/GameModeManager.h"

namespace busrun {

// Pads to two digits, so 7 becomes "07" while 12 stays "12".
std::string SelectionBox::numberText(int level) {
    return level < 10 ? "0" + std::to_string(level) : std::to_string(level);
}

void SelectionBox::start() {
    if (Text* t = m_numberText.get()) t->text = numberText(Level);
}

// The unlocked panel and the unlock button are opposites, so exactly one is meant to show.
void SelectionBox::SetBoxActive(bool active) {
    if (Button* b = m_button.get()) b->interactable = active;
    setActive(m_unlockedPanel, active);
    setActive(m_unlockButton, !active);
}

void SelectionBox::SetSelectionActive(bool active) { setActive(m_selectionObject, active); }

void SelectionBox::SelectLevel() {
    LevelSelectionDemo* grid = LevelSelectionDemo::instance.get();
    // Leaving before the mode is touched means a press without a grid changes nothing. A missing
    // mode manager, by contrast, only skips the mode change.
    if (!grid) return;
    // The grid's levels are the story's, whatever mode was chosen before.
    GameModeManager* modes = GameModeManager::Instance.get();
    if (modes && modes->Mode() != GameMode::STORY_MODE) modes->SelectMode(static_cast<int>(GameMode::STORY_MODE));
    grid->levelSelection(Level);
    grid->GoToBusSelection();
    grid->OnClickNext();
}

void SelectionBox::describe(Describe<SelectionBox>& d) {
    d.field("Level", &SelectionBox::Level)
     .field("m_numberText", &SelectionBox::m_numberText)
     .field("m_button", &SelectionBox::m_button)
     .field("m_unlockedPanel", &SelectionBox::m_unlockedPanel)
     .field("m_unlockButton", &SelectionBox::m_unlockButton)
     .field("m_selectionObject", &SelectionBox::m_selectionObject)
     .operation("SetBoxActive", &SelectionBox::SetBoxActive)
     .operation("SetSelectionActive", &SelectionBox::SetSelectionActive)
     .operation("SelectLevel", &SelectionBox::SelectLevel);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(SelectionBox)
