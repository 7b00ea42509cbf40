#pragma once
// The campaign records of the two promotion places, filled from the remote
// documents by member name. A document is read with care: it comes from the
// network, so its size and depth are bounded, and anything that is not the
// expected shape leaves the member (or the whole list) empty instead of
// failing the game.

#include <cstddef>
#include <string>
#include <vector>

namespace busrun {

struct XPromoCampaign {
    std::string campaign_name;
    std::string store_url;
    std::string promoImage_url;
    std::string buttonText;
};

struct XPromoCampaignsData {
    std::vector<XPromoCampaign> xpromo_campaigns;
};

struct CrossPromoCampaign {
    std::string campaign_name;
    std::string store_url;
    std::string promoImage_url;
};

struct CrossPromoCampaignsData {
    std::vector<CrossPromoCampaign> xpromo_campaigns_icon;
};

namespace promo {

inline constexpr std::size_t kMaxDocumentBytes = 256 * 1024;
inline constexpr int kMaxDocumentDepth = 16;

// Empty error on success; otherwise the data is empty and error says why.
XPromoCampaignsData readPopupCampaigns(const std::string& text, std::string& error);
CrossPromoCampaignsData readIconCampaigns(const std::string& text, std::string& error);

// The first campaign named name, or nullptr.
template <class Campaign>
const Campaign* firstNamed(const std::vector<Campaign>& list, const std::string& name) {
    if (name.empty()) return nullptr;
    for (const Campaign& c : list)
        if (c.campaign_name == name) return &c;
    return nullptr;
}

// The picture address of the campaign named name: the last entry of that
// name gives it; empty when none has the name.
template <class Campaign>
std::string pictureAddress(const std::vector<Campaign>& list, const std::string& name) {
    std::string address;
    for (const Campaign& c : list)
        if (c.campaign_name == name) address = c.promoImage_url;
    return address;
}

}  // namespace promo
}  // namespace busrun
