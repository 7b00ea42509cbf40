// The cross-promotion campaign documents of the remote values, as the popup
// and the icon read them: the first line names the current campaign, the
// rest is the document, read as both lists; the current campaign and its
// picture are looked up as the promotion places look them up.

#include "fuzz/FuzzLines.h"
#include "fuzz/FuzzSupport.h"
#include "promo/PromoCampaigns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    const auto [current, document] = fuzz::nameAndDocument(fuzz::text(data, size));
    std::string error;
    const XPromoCampaignsData popup = promo::readPopupCampaigns(document, error);
    if (!error.empty() && !popup.xpromo_campaigns.empty()) __builtin_trap();
    if (const XPromoCampaign* c = promo::firstNamed(popup.xpromo_campaigns, current)) (void)c->buttonText.size();
    (void)promo::pictureAddress(popup.xpromo_campaigns, current);

    const CrossPromoCampaignsData icon = promo::readIconCampaigns(document, error);
    if (!error.empty() && !icon.xpromo_campaigns_icon.empty()) __builtin_trap();
    if (const CrossPromoCampaign* c = promo::firstNamed(icon.xpromo_campaigns_icon, current)) (void)c->store_url.size();
    (void)promo::pictureAddress(icon.xpromo_campaigns_icon, current);
    return 0;
}
