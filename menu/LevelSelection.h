#pragma once
// The older ten-level selector that still runs on the menu object. Only its
// first level is ever open; its Next loads whatever the grid chose.

#include <string>
#include <vector>

#include "platform/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace busrun {

class LevelSelection : public Behaviour<LevelSelection> {
public:
    static constexpr const char* kClassName = "LevelSelection";
    static constexpr int kLevels = 10;

    Ref<Button> LoadLevelBtn;
    // Index level - 1.
    std::vector<std::string> LevelImages;
    Ref<Object> LockImage;
    Ref<Text> LevelName;

    void onClickLevel(int Level_No);
    void onClickBack();
    void OnClickNext();

    void awake() override;
    void start() override;

    static void describe(Describe<LevelSelection>& d);
};

}  // namespace busrun
