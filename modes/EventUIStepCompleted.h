#pragma once
// The popup of a reached prize step: the prize's text and picture.

#include "modes/EventUIBase.h"
#include "modes/Prize.h"
#include "platform/ui/Image.h"

namespace busrun {

class EventUIStepCompleted : public Behaviour<EventUIStepCompleted, EventUIBase> {
public:
    static constexpr const char* kClassName = "EventUIStepCompleted";

    Ref<Image> m_Icon;

    void Init(const std::string& text, const PrizeIcon& icon);

    unsigned framePhases() const override { return 0; }
    static void describe(Describe<EventUIStepCompleted>& d) {
        describeScreen(d);
        d.field("m_Icon", &EventUIStepCompleted::m_Icon);
    }
};

}  // namespace busrun
