#pragma once
// The round popup: one play button whose action follows the day's round
// state (a free round, a rewarded video, or the third state that grants the
// round), with a marker for the video and one for the third state.

#include <functional>
#include <memory>

#include "modes/EventUIBase.h"
#include "modes/RoundState.h"
#include "platform/ui/Image.h"

namespace busrun {

class EventUIExtraRoundPopup : public Behaviour<EventUIExtraRoundPopup, EventUIBase> {
public:
    static constexpr const char* kClassName = "EventUIExtraRoundPopup";

    Event<> OnClickFree;
    Event<> OnClickPay;
    Event<> OnClickAds;
    Ref<Object> m_AdsImg;
    Ref<Object> m_PayImg;
    Ref<Image> m_Image;

    void SetRound(RoundState roundState);
    void ClickPlay();
    void RemoveEvents() { buttonAction_ = {}; }
    void SetEventImage(std::shared_ptr<const Picture> image);

    void onDestroy() override { RemoveEvents(); }
    unsigned framePhases() const override { return 0; }
    static void describe(Describe<EventUIExtraRoundPopup>& d);

private:
    static std::function<void()> raising(Event<>& event);
    void setRoundNumber(int roundState) { SetRound(static_cast<RoundState>(roundState)); }

    std::function<void()> buttonAction_;
};

}  // namespace busrun
