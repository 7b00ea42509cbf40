#pragma once
// One prize as the event screens show it: its picture, "X " and its value,
// a background and an arrow. A step of the progress bar, or an entry of the
// list of prizes not reached.

#include "modes/Prize.h"
#include "platform/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace busrun {

class PrizeUIElement : public Behaviour<PrizeUIElement> {
public:
    static constexpr const char* kClassName = "PrizeUIElement";
    static constexpr const char* kValuePrefix = "X ";
    // The bus skin is one prize, whatever its name.
    static constexpr const char* kSkinText = "X 1";

    Ref<Image> m_Icon;
    Ref<Text> m_Value;
    Ref<Image> m_Background;
    Ref<Image> m_Arrow;
    bool isPrizeFinished = false;

    const busrun::Prize& Prize() const { return prize_; }

    void SetPrize(const busrun::Prize& prize);
    void SetFade(bool enable);
    bool IsPrizeFinish() const { return isPrizeFinished; }
    void SetSkinTextValue();
    void SetSkinImage(const PrizeIcon& skinSprite);
    void HideImage();
    void ShowImage();

    unsigned framePhases() const override { return 0; }
    static void describe(Describe<PrizeUIElement>& d);

private:
    std::string prizeValue() const { return prize_.Value; }
    void setIconAlpha(float alpha);

    busrun::Prize prize_;
};

}  // namespace busrun
