#pragma once
// One box of the level grid: its number, its button (pressable only when
// the level is open), the open and locked looks and the highlight.

#include "platform/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace busrun {

class SelectionBox : public Behaviour<SelectionBox> {
public:
    static constexpr const char* kClassName = "SelectionBox";
    int Level = 1;
    Ref<Text> m_numberText;
    Ref<Button> m_button;
    Ref<Object> m_unlockedPanel;
    Ref<Object> m_unlockButton;
    Ref<Object> m_selectionObject;

    void SetBoxActive(bool active);
    void SetSelectionActive(bool active);
    void SelectLevel();

    // "01" to "09", then the plain number.
    static std::string numberText(int level);

    void start() override;

    static void describe(Describe<SelectionBox>& d);
};

}  // namespace busrun
