/*
 * Joins the remote campaign values to the icon in the menu. awake() publishes the instance,
 * because the icon's Init() comes back through it to ask for the picture. start() stores the
 * campaign name and the list, and sets the icon going only when the name is found in the list.
 */
#include "promo/CrossPromoManager.h"

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "promo/CrosspromoIcon.h"
#include "promo/PromoPicture.h"
#include "services/RemoteConfigInitial.h"

namespace busrun {

void CrossPromoManager::awake() { instance = Ref<CrossPromoManager>(this); }

void CrossPromoManager::start() {
    const RemoteConfigInitial* remote = RemoteConfigInitial::Instance.get();
    if (!remote) return;
    SetCurrentCampain(remote->CurrentCampainIcon());
    SetXPromoData(remote->CurrentCampainsIconData());
    // Both values must be stored by now, since the lookup needs the name and the list together. An
    // empty name finds nothing.
    if (!GetCurrentCampain()) return;
    if (CrosspromoIcon* icon = m_currentIcon.get()) icon->Init();
}

std::optional<CrossPromoCampaign> CrossPromoManager::GetCurrentCampain() const {
    const CrossPromoCampaign* found = promo::firstNamed(_xPromoCampaignsDatas.xpromo_campaigns_icon, _currentCampain);
    if (!found) return std::nullopt;
    return *found;
}

void CrossPromoManager::SetXPromoData(const std::string& text) {
    runtime().log().line("Set data " + text);
    std::string error;
    // This replaces the whole list, so an unreadable text leaves no campaigns, not the earlier
    // ones.
    _xPromoCampaignsDatas = promo::readIconCampaigns(text, error);
    if (!error.empty()) runtime().log().line("CrossPromoManager: campaigns unreadable: " + error);
}

void CrossPromoManager::SetCurrentCampain(const std::string& name) {
    runtime().log().line(name);
    _currentCampain = name;
}

void CrossPromoManager::DownloadAndSetCurrentCampainImage(Image& image) {
    const std::string address = promo::pictureAddress(_xPromoCampaignsDatas.xpromo_campaigns_icon, _currentCampain);
    Ref<Image> into(image);
    Ref<CrosspromoIcon> icon = m_currentIcon;
    // The answer may come after the image or the icon has gone, so each is looked up again then.
    // No failure handler is passed: a failed download is logged and the icon is not opened.
    promo::downloadPicture(runtime(), address, pictureFolder, [into, icon](std::shared_ptr<const Picture> picture) {
        if (CrosspromoIcon* i = icon.get()) i->Open();
        if (Image* img = into.get()) img->picture = std::move(picture);
    }, {});
}

void CrossPromoManager::describe(Describe<CrossPromoManager>& d) {
    d.field("_currentCampain", &CrossPromoManager::_currentCampain)
        .field("m_currentIcon", &CrossPromoManager::m_currentIcon)
        .operation("SetCurrentCampain", &CrossPromoManager::SetCurrentCampain)
        .operation("SetXPromoData", &CrossPromoManager::SetXPromoData);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(CrossPromoManager)
