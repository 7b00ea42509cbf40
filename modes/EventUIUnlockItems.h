#pragma once
// The prizes of an ended event that were not reached, the event bus first
// (the list runs in reverse step order). The bus's picture waits for the
// event's picture.

#include <functional>
#include <memory>
#include <vector>

#include "modes/EventUIBase.h"
#include "modes/Prize.h"
#include "modes/PrizeUIElement.h"

namespace busrun {

class EventUIUnlockItems : public Behaviour<EventUIUnlockItems, EventUIBase> {
public:
    static constexpr const char* kClassName = "EventUIUnlockItems";
    // Makes one list entry under the container from the screen's template.
    using ElementTemplate = std::function<PrizeUIElement*(Object& container)>;

    std::vector<Prize> m_RemainingPrizes;
    Ref<Object> m_Container;
    ElementTemplate m_PrizeElement;
    Ref<PrizeUIElement> skinElement;

    void Init(const std::vector<Prize>& prizes);
    const std::vector<Prize>& GetRemainingPrizes() const { return m_RemainingPrizes; }
    void SetEventImage(std::shared_ptr<const Picture> image);

    unsigned framePhases() const override { return 0; }
    static void describe(Describe<EventUIUnlockItems>& d);

private:
    void clearList();
    std::vector<std::string> remainingValues() const;
};

}  // namespace busrun
