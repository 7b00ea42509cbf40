/*
 * SetRound picks which of three events the play button raises and keeps it as an action; ClickPlay
 * runs that action, and does nothing before the first SetRound or after RemoveEvents.
 */
#include "modes/EventUIExtraRoundPopup.h"

namespace busrun {

// The action refers to the event itself, so it must not outlive the popup. Subscribers are looked
// up at the press, so one added after SetRound is still reached.
std::function<void()> EventUIExtraRoundPopup::raising(Event<>& event) {
    return [&event] {
        if (event.hasSubscribers()) event.raise();
    };
}

void EventUIExtraRoundPopup::SetRound(RoundState roundState) {
    // A number outside the three states matches no case and leaves the previous action in place.
    switch (roundState) {
        case RoundState::Pay:
            setActive(m_PayImg, true);
            buttonAction_ = raising(OnClickPay);
            break;
        case RoundState::Ads:
            setActive(m_AdsImg, true);
            buttonAction_ = raising(OnClickAds);
            break;
        case RoundState::Free:
            buttonAction_ = raising(OnClickFree);
            setActive(m_PayImg, false);
            setActive(m_AdsImg, false);
            break;
    }
}

void EventUIExtraRoundPopup::ClickPlay() {
    // The action may set the next one: it runs from a copy.
    if (auto action = buttonAction_) action();
}

void EventUIExtraRoundPopup::SetEventImage(std::shared_ptr<const Picture> image) {
    // A null picture keeps the present one.
    if (Image* shown = m_Image.get(); shown && image) shown->picture = std::move(image);
}

void EventUIExtraRoundPopup::describe(Describe<EventUIExtraRoundPopup>& d) {
    describeScreen(d);
    d.field("m_AdsImg", &EventUIExtraRoundPopup::m_AdsImg)
        .field("m_PayImg", &EventUIExtraRoundPopup::m_PayImg)
        .field("m_Image", &EventUIExtraRoundPopup::m_Image)
        .operation("SetRound", &EventUIExtraRoundPopup::setRoundNumber)
        .operation("ClickPlay", &EventUIExtraRoundPopup::ClickPlay)
        .operation("RemoveEvents", &EventUIExtraRoundPopup::RemoveEvents);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(EventUIExtraRoundPopup)
