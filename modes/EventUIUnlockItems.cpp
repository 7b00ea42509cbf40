/*
 * Rebuilds the list of prizes an ended event left unreached. Init empties the container, adds one
 * entry per prize from last to first, and keeps the first entry made as the skin entry, whose
 * image stays hidden until SetEventImage brings a picture. Init forgets the former skin entry, so
 * the picture has to be set after it.
 */
#include "modes/EventUIUnlockItems.h"

#include "platform/Object.h"
#include "platform/Runtime.h"

namespace busrun {

void EventUIUnlockItems::clearList() {
    Object* container = m_Container.get();
    if (!container) return;
    for (std::size_t i = 0; i < container->childCount(); ++i) {
        Object* entry = container->child(i);
        // Entries from an earlier Init in the same frame are still children here and must not be
        // destroyed twice.
        if (!entry || entry->destroyPending()) continue;
        // Gone from the screen now, freed at the end of the frame.
        entry->setActive(false);
        runtime().destroy(*entry);
    }
}

void EventUIUnlockItems::Init(const std::vector<Prize>& prizes) {
    clearList();
    skinElement.reset();
    m_RemainingPrizes.assign(prizes.size(), Prize{});
    Object* container = m_Container.get();
    if (!container || !m_PrizeElement) return;
    // The test runs before the decrement, so the unsigned index goes from size - 1 down to 0 and
    // an empty list makes no pass.
    for (std::size_t j = prizes.size(); j-- > 0;) {
        PrizeUIElement* entry = m_PrizeElement(*container);
        if (!entry) continue;
        entry->SetPrize(prizes[j]);
        // Stored by step index, so m_RemainingPrizes stays in step order although the entries are
        // made in reverse.
        m_RemainingPrizes[j] = entry->Prize();
        if (skinElement) continue;
        skinElement = Ref<PrizeUIElement>(entry);
        entry->SetSkinTextValue();
        entry->HideImage();
    }
}

void EventUIUnlockItems::SetEventImage(std::shared_ptr<const Picture> image) {
    PrizeUIElement* skin = skinElement.get();
    if (!image || !skin) return;
    skin->SetSkinImage(PrizeIcon{{}, std::move(image)});
    skin->ShowImage();
}

std::vector<std::string> EventUIUnlockItems::remainingValues() const {
    std::vector<std::string> values;
    for (const Prize& prize : m_RemainingPrizes) values.push_back(prize.Value);
    return values;
}

void EventUIUnlockItems::describe(Describe<EventUIUnlockItems>& d) {
    describeScreen(d);
    d.property("m_RemainingPrizes", &EventUIUnlockItems::remainingValues)
        .field("m_Container", &EventUIUnlockItems::m_Container)
        .field("skinElement", &EventUIUnlockItems::skinElement);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(EventUIUnlockItems)
