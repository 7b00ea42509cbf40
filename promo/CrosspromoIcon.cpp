/*
 * Keeps the icon hidden until a picture is there to show. Init() hands the image to the manager,
 * which calls Open() when the download succeeds, and a click looks the campaign up again through
 * the manager.
 */
#include "promo/CrosspromoIcon.h"

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "promo/CrossPromoManager.h"

namespace busrun {

void CrosspromoIcon::awake() {
    if (Object* o = m_iconObject.get()) o->setActive(false);
    // The button keeps this listener, so it holds a reference and checks it at each click instead
    // of capturing this.
    Ref<CrosspromoIcon> self(this);
    if (Button* b = m_button.get()) b->bind([self] {
        if (CrosspromoIcon* me = self.get()) me->OpenUrl();
    });
}

void CrosspromoIcon::Init() {
    CrossPromoManager* manager = CrossPromoManager::instance.get();
    // The manager sets its instance in its own awake(), so a call before that does nothing.
    if (manager && m_icon) manager->DownloadAndSetCurrentCampainImage(*m_icon);
}

void CrosspromoIcon::Open() {
    if (Object* o = m_iconObject.get()) o->setActive(true);
}

void CrosspromoIcon::OpenUrl() {
    const CrossPromoManager* manager = CrossPromoManager::instance.get();
    if (!manager) return;
    // The campaign is read at the click, so the link follows the manager's current name and list;
    // without a match nothing opens.
    if (const std::optional<CrossPromoCampaign> campaign = manager->GetCurrentCampain())
        runtime().links().open(campaign->store_url, runtime().log());
}

void CrosspromoIcon::describe(Describe<CrosspromoIcon>& d) {
    d.field("m_iconObject", &CrosspromoIcon::m_iconObject)
        .field("m_icon", &CrosspromoIcon::m_icon)
        .field("m_button", &CrosspromoIcon::m_button)
        .operation("Init", &CrosspromoIcon::Init)
        .operation("Open", &CrosspromoIcon::Open)
        .operation("OpenUrl", &CrosspromoIcon::OpenUrl);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(CrosspromoIcon)
