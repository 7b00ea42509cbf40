/*
 * Joins three inputs: the campaign name and the campaign data, both stored when a remote fetch
 * completes, and the level's request, which arrives through the showCrossPromotion hook. ShowPopup
 * looks the name up in the data only at that moment, so the two may be stored in either order. It
 * then makes the popup and hands its image to the download, whose callbacks show the popup or let
 * the game go on.
 */
#include "promo/XpromoManager.h"

#include "level/ServiceHooks.h"
#include "platform/LongLived.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "promo/PromoPicture.h"
#include "promo/XPromoPopup.h"
#include "services/RemoteConfigInitial.h"

namespace busrun {

void XpromoManager::awake() { first_ = keepFirst(instance, *this); }

void XpromoManager::start() {
    // A second copy must neither subscribe nor replace the hook that the first one has set.
    if (!first_) return;
    if (RemoteConfigInitial* remote = RemoteConfigInitial::Instance.get()) {
        Ref<XpromoManager> self(this);
        // The listener looks up both the manager and the remote values again when it runs, as
        // either may have gone since it subscribed.
        campaignListener_ = remote->FetchCompleated.subscribe([self] {
            XpromoManager* me = self.get();
            RemoteConfigInitial* values = RemoteConfigInitial::Instance.get();
            if (me && values) me->SetCurrentCampain(values->CurrentCampain());
        });
        dataListener_ = remote->FetchCompleated.subscribe([self] {
            XpromoManager* me = self.get();
            RemoteConfigInitial* values = RemoteConfigInitial::Instance.get();
            if (me && values) me->SetXPromoData(values->CurrentCampainsData());
        });
    }
    Ref<XpromoManager> self(this);
    // The hook outlives this call, so it holds a Ref; with the manager gone it answers false,
    // meaning that no popup will continue the game.
    ServiceHooks::get().showCrossPromotion = [self] {
        XpromoManager* me = self.get();
        return me && me->ShowPopup();
    };
}

void XpromoManager::onDestroy() {
    // Without this check, a duplicate being destroyed would clear the hook that belongs to the
    // surviving manager.
    if (!first_) return;
    campaignListener_.reset();
    dataListener_.reset();
    ServiceHooks::get().showCrossPromotion = nullptr;
}

// Gives a copy, so the caller's campaign stays valid if a later fetch replaces the stored list.
// The result is empty when no campaign has the current name.
std::optional<XPromoCampaign> XpromoManager::GetCurrentCampain() const {
    const XPromoCampaign* found = promo::firstNamed(_xPromoCampaignsDatas.xpromo_campaigns, _currentCampain);
    if (!found) return std::nullopt;
    return *found;
}

void XpromoManager::SetXPromoData(const std::string& text) {
    std::string error;
    // The stored campaigns are replaced by whatever the reader returns, also when it reports an
    // error.
    _xPromoCampaignsDatas = promo::readPopupCampaigns(text, error);
    if (!error.empty()) runtime().log().line("XpromoManager: campaigns unreadable: " + error);
}

void XpromoManager::SetCurrentCampain(const std::string& name) { _currentCampain = name; }

bool XpromoManager::ShowPopup() {
    const std::optional<XPromoCampaign> campaign = GetCurrentCampain();
    // False leaves the level to continue by itself; from here on that duty passes to the popup.
    if (!campaign || !_xPromoPopup) return false;
    XPromoPopup& popup = _xPromoPopup(object());
    // Must be set before the download begins, which copies it to know which popup waits for the
    // picture.
    currentPopup = Ref<XPromoPopup>(popup);
    popup.SetCampaign(*campaign);
    // A popup without an image has nothing to wait for. It is treated as a failed download: not
    // yet shown, it closes and continues the game, and the answer is still true because the popup
    // did the continuing.
    if (Image* picture = popup.bgImage.get()) DownloadAndSetCurrentCampainImage(*picture);
    else popup.PictureFailed();
    return true;
}

void XpromoManager::DownloadAndSetCurrentCampainImage(Image& image) {
    const std::string address = promo::pictureAddress(_xPromoCampaignsDatas.xpromo_campaigns, _currentCampain);
    Ref<XpromoManager> self(this);
    Ref<Image> into(image);
    // The popup that waits for this picture, if any.
    Ref<XPromoPopup> waiting = currentPopup;
    // Both callbacks hold Refs to the image and popup of this request. An answer that comes after
    // they have gone does nothing, and one that comes after a newer popup was made doesn't touch
    // the newer one.
    promo::downloadPicture(
        runtime(), address, pictureFolder,
        [into, waiting](std::shared_ptr<const Picture> picture) {
            if (XPromoPopup* popup = waiting.get()) popup->Show();
            if (Image* img = into.get()) img->picture = std::move(picture);
        },
        [waiting] {
            if (XPromoPopup* popup = waiting.get()) popup->PictureFailed();
        });
}

void XpromoManager::describe(Describe<XpromoManager>& d) {
    d.field("_currentCampain", &XpromoManager::_currentCampain)
        .field("currentPopup", &XpromoManager::currentPopup)
        .property("campaignCount", &XpromoManager::campaignCount)
        .operation("ShowPopup", &XpromoManager::ShowPopup)
        .operation("SetCurrentCampain", &XpromoManager::SetCurrentCampain)
        .operation("SetXPromoData", &XpromoManager::SetXPromoData);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(XpromoManager)
