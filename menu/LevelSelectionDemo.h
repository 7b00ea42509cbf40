#pragma once
// The level grid of the menu: one box per story level, opened in order by
// the saved progress. The level to play lives here, in memory, and travels
// with the grid's instance across the change to the level scene.

#include <vector>

#include "modes/PlayRequest.h"
#include "platform/Reflect.h"

namespace busrun {

class SelectionBox;

class LevelSelectionDemo : public Behaviour<LevelSelectionDemo> {
public:
    static constexpr const char* kClassName = "LevelSelectionDemo";
    static inline Ref<LevelSelectionDemo> instance;
    // The level to play, 1 to 30. Each new grid starts it at kSceneLevel;
    // it then keeps its value across the change to the level scene.
    static constexpr int kSceneLevel = 1;
    static inline int& currentLevel = PlayRequest::level;

    // Box i belongs to level i + 1.
    std::vector<Ref<SelectionBox>> m_boxes;
    Ref<Object> m_busSelection;
    Ref<Object> m_storeObjects;
    Ref<Object> m_menuUI;
    Ref<Object> m_levelsSelection;
    // The button whose attention animation stops once every level is done.
    Ref<Object> NextBtn;

    void levelSelection(int level);
    void GoToBusSelection();
    void OnClickNext();
    void onClickBack();
    void UnlockLevels();
    void RefreshUnlockedLevels();

    void awake() override;
    void start() override;

    static void describe(Describe<LevelSelectionDemo>& d);

private:
    // Opens boxes 0 to levels; logs once and stops where the boxes end.
    void openBoxesUpTo(int levels, bool logEach);
    // "levels" within 0 to 30, whatever the saved file holds.
    int levelsDone() const;
};

}  // namespace busrun
