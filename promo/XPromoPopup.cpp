/*
 * Runs the popup through one-way states: SetCampaign fills it in, Show starts the clock that
 * update advances, and a tap, the clock, the store button or a failed picture ends it through
 * closeAndContinue. shown_ and closed_ keep late or repeated calls from having a second effect.
 * Once its level has gone, the popup is destroyed without loading anything.
 */
#include "promo/XPromoPopup.h"

#include "level/CurrentPlay.h"
#include "level/GameManagerU.h"
#include "platform/Links.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace busrun {

void XPromoPopup::SetCampaign(const XPromoCampaign& campaign) {
    level_ = GameManagerU::instance;
    // A null level_ alone can't tell a popup made outside a level from one whose level has gone;
    // this flag does, and the first kind stays.
    madeInLevel_ = level_.get() != nullptr;
    xPromoCampaign = campaign;
    if (Text* label = buttonText.get()) label->text = campaign.buttonText;
}

bool XPromoPopup::levelStillThere() {
    if (!madeInLevel_ || level_.get()) return true;
    closed_ = true;
    runtime().destroy(object());
    return false;
}

void XPromoPopup::Show() {
    if (shown_ || closed_ || !levelStillThere()) return;
    shown_ = true;
    shownFor_ = 0;
    if (Object* p = panel.get()) p->setActive(true);
}

void XPromoPopup::PictureFailed() {
    // Once the popup is up, a failure must not take it away: the timers or the player close it.
    if (!shown_) closeAndContinue();
}

void XPromoPopup::update() {
    if (!shown_ || closed_ || !levelStillThere()) return;
    shownFor_ += runtime().time().deltaTime;
    if (shownFor_ >= preventCloseTime) canBeClosed = true;
    // With the defaults 2 and 5, taps begin to work at 2 s and this closes the popup at 7 s.
    // TapOutside still checks canBeClosed, which the line above has set by then unless closeTime
    // is negative.
    if (shownFor_ >= static_cast<double>(preventCloseTime) + closeTime) TapOutside();
}

void XPromoPopup::TapOutside() {
    if (canBeClosed) closeAndContinue();
}

void XPromoPopup::OpenURL() {
    if (closed_) return;
    runtime().links().open(xPromoCampaign.store_url, runtime().log());
    closeAndContinue();
}

void XPromoPopup::closeAndContinue() {
    if (closed_) return;
    // Set before the destroy and the load, so that a second call, such as a tap in the same frame,
    // can't load another level.
    closed_ = true;
    runtime().destroy(object());
    GameManagerU* level = GameManagerU::instance.get();
    if (!level) return;
    if (level->MenuButton || level::currentMode() == GameMode::EVENT_MODE) level->LoadMenuLevel();
    else level->LoadNextLevel();
}

void XPromoPopup::describe(Describe<XPromoPopup>& d) {
    d.field("bgImage", &XPromoPopup::bgImage)
        .field("buttonText", &XPromoPopup::buttonText)
        .field("panel", &XPromoPopup::panel)
        .field("preventCloseTime", &XPromoPopup::preventCloseTime)
        .field("closeTime", &XPromoPopup::closeTime)
        .field("canBeClosed", &XPromoPopup::canBeClosed)
        .property("shownUp", &XPromoPopup::shownUp)
        .property("shownFor", &XPromoPopup::shownFor)
        .operation("OpenURL", &XPromoPopup::OpenURL)
        .operation("TapOutside", &XPromoPopup::TapOutside);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(XPromoPopup)
