/*
 * Fills one prize's widgets and keeps a copy of the prize behind them. SetPrize sets that copy;
 * the skin and alpha methods then change only what is drawn, so Prize() still answers with the
 * stored value and picture. Each widget is optional and is skipped when missing.
 */
#include "modes/PrizeUIElement.h"

#include "platform/Object.h"

namespace busrun {

void PrizeUIElement::SetPrize(const busrun::Prize& prize) {
    prize_.Value = prize.Value;
    // A value of 50 reads "X 50"; an empty value hides the whole label object instead of leaving a
    // bare prefix.
    if (Text* value = m_Value.get()) {
        value->text = kValuePrefix + prize.Value;
        value->object().setActive(!prize.Value.empty());
    }
    Image* icon = m_Icon.get();
    if (!prize.Icon.empty()) {
        prize_.Icon = prize.Icon;
        if (icon) prize.Icon.putOn(*icon);
    } else {
        // A prize without its own picture is shown with the step's.
        prize_.Icon = icon ? PrizeIcon::of(*icon) : PrizeIcon{};
    }
}

void PrizeUIElement::SetFade(bool enable) {
    // The flag is the reverse of the argument: SetFade(false) makes IsPrizeFinish() true.
    isPrizeFinished = !enable;
    for (Image* image : {m_Background.get(), m_Arrow.get(), m_Icon.get()})
        if (image) image->color = Color::white();
    if (Text* value = m_Value.get()) value->color = Color::white();
}

void PrizeUIElement::SetSkinTextValue() {
    if (Text* value = m_Value.get()) value->text = kSkinText;
}

void PrizeUIElement::SetSkinImage(const PrizeIcon& skinSprite) {
    if (Image* icon = m_Icon.get()) skinSprite.putOn(*icon);
}

// Only the alpha changes, so a hidden icon keeps its picture and its object stays active.
void PrizeUIElement::setIconAlpha(float alpha) {
    if (Image* icon = m_Icon.get()) icon->color.a = alpha;
}

void PrizeUIElement::HideImage() { setIconAlpha(0); }
void PrizeUIElement::ShowImage() { setIconAlpha(1); }

void PrizeUIElement::describe(Describe<PrizeUIElement>& d) {
    d.field("m_Icon", &PrizeUIElement::m_Icon)
        .field("m_Value", &PrizeUIElement::m_Value)
        .field("m_Background", &PrizeUIElement::m_Background)
        .field("m_Arrow", &PrizeUIElement::m_Arrow)
        .field("isPrizeFinished", &PrizeUIElement::isPrizeFinished)
        .property("Prize", &PrizeUIElement::prizeValue)
        .operation("SetFade", &PrizeUIElement::SetFade)
        .operation("IsPrizeFinish", &PrizeUIElement::IsPrizeFinish)
        .operation("SetSkinTextValue", &PrizeUIElement::SetSkinTextValue)
        .operation("HideImage", &PrizeUIElement::HideImage)
        .operation("ShowImage", &PrizeUIElement::ShowImage);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(PrizeUIElement)
