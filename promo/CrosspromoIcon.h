#pragma once
// The menu's cross-promotion icon: hidden from the moment it wakes, shown
// once its campaign's picture has arrived; its button opens the campaign's
// store link.

#include "platform/Reflect.h"
#include "platform/Ref.h"

namespace busrun {

class Button;
class Image;

class CrosspromoIcon : public Behaviour<CrosspromoIcon> {
public:
    static constexpr const char* kClassName = "CrosspromoIcon";

    Ref<Object> m_iconObject;
    Ref<Image> m_icon;
    Ref<Button> m_button;

    Image* Icon() const { return m_icon.get(); }

    void Init();
    void Open();
    void OpenUrl();

    void awake() override;
    unsigned framePhases() const override { return 0; }

    static void describe(Describe<CrosspromoIcon>& d);
};

}  // namespace busrun
