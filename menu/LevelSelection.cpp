/*
 * Seeds the saved unlock flags on first run, then answers a tapped level number by setting the
 * lock picture, the load button and the level's name from its flag. An open level is also saved as
 * the current one, while a locked one leaves the saved choice as it was.
 */
#include "menu/LevelSelection.h"

#include "menu/MenuManager.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {

void LevelSelection::awake() {
    auto& s = runtime().settings();
    if (!s.hasKey(keys::CurrentLevel)) s.setInt(keys::CurrentLevel, 1);
    // The key of level 2 serves as the mark that the flags were seeded, so later runs keep the
    // stored values.
    if (s.hasKey(keys::unlockLevel(2))) return;
    for (int n = 1; n <= kLevels; ++n) s.setInt(keys::unlockLevel(n), 0);
    s.setInt(keys::unlockLevel(1), 1);
}

void LevelSelection::start() { runtime().settings().setInt(keys::CurrentLevel, 1); }

void LevelSelection::onClickLevel(int Level_No) {
    auto& s = runtime().settings();
    const bool open = s.getInt(keys::unlockLevel(Level_No)) == 1;
    setActive(LockImage, !open);
    if (Button* load = LoadLevelBtn.get()) {
        load->interactable = open;
        const auto picture = static_cast<std::size_t>(Level_No - 1);
        // Level 1 takes picture 0. A number below 1 or past the last picture keeps the button's
        // present sprite.
        if (auto* img = load->object().get<Image>(); img && Level_No >= 1 && picture < LevelImages.size())
            img->sprite = LevelImages[picture];
    }
    if (open) s.setInt(keys::CurrentLevel, Level_No);
    if (Text* name = LevelName.get()) name->text = "Level " + std::to_string(Level_No);
}

void LevelSelection::OnClickNext() {
    if (MenuManager* menu = MenuManager::instance.get()) menu->LoadGamePlay();
}

void LevelSelection::onClickBack() {
    if (MenuManager* menu = MenuManager::instance.get()) menu->ShowMenu();
}

void LevelSelection::describe(Describe<LevelSelection>& d) {
    d.field("LoadLevelBtn", &LevelSelection::LoadLevelBtn)
     .field("LevelImages", &LevelSelection::LevelImages)
     .field("LockImage", &LevelSelection::LockImage)
     .field("LevelName", &LevelSelection::LevelName)
     .operation("onClickLevel", &LevelSelection::onClickLevel)
     .operation("onClickBack", &LevelSelection::onClickBack)
     .operation("OnClickNext", &LevelSelection::OnClickNext);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(LevelSelection)
