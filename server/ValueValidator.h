#pragma once
// Checks a remote value before the server keeps it, by its key: the drive
// switch is a boolean text, the live-ops event document and the two
// campaign documents have the shapes the game reads (dates it can read,
// thresholds and points it can use, a skin it can give, pictures this
// server serves). Any other key takes any text.

#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "server/ValueCheck.h"

namespace busrun::liveops {

class ValueValidator {
public:
    static constexpr const char* kDriveSwitch = "QXR417_insterstitial_drive";
    static constexpr const char* kEventDocument = "QXR417_Live_Ops_Event_Info";
    static constexpr const char* kEventName = "QXR417_Live_Ops_Event_Name";
    static constexpr const char* kPopupCampaigns = "QXR417_xpromo_campaigns";
    static constexpr const char* kIconCampaigns = "QXR417_xpromo_campaigns_icon";
    static constexpr const char* kCurrentPopup = "QXR417_current_campaign";
    static constexpr const char* kCurrentIcon = "QXR417_current_campaign_icon";
    static constexpr const char* kEventList = "Live_Ops_Event_Info";
    static constexpr const char* kPopupList = "xpromo_campaigns";
    static constexpr const char* kIconList = "xpromo_campaigns_icon";
    static constexpr std::size_t kMaxValueBytes = 1024 * 1024;
    // What the game reads of a campaign document at most.
    static constexpr std::size_t kMaxCampaignBytes = 256 * 1024;
    static constexpr int kMaxDepth = 16;
    static constexpr std::size_t kMaxKeyLength = 128;

    using PictureServed = std::function<bool(const std::string& name)>;

    ValueValidator(std::set<std::string> busNames, PictureServed pictureServed)
        : busNames_(std::move(busNames)), pictureServed_(std::move(pictureServed)) {}

    static bool isKey(const std::string& key);
    // The buses an event may give as its skin.
    const std::set<std::string>& busNames() const { return busNames_; }
    ValueCheck check(const std::string& key, const std::string& text) const;

    // The picture name an address of this server names ("x.png",
    // "/pictures/x.png", "https://host/pictures/x.png"); empty for none.
    static std::string pictureName(const std::string& address);
    // The document, or null when the text is no JSON within the bounds.
    static nlohmann::json readDocument(const std::string& text, std::size_t maxBytes);

private:
    ValueCheck checkEvents(const nlohmann::json& document) const;
    ValueCheck checkEvent(const nlohmann::json& event, const std::string& at) const;
    ValueCheck checkCampaigns(const nlohmann::json& document, const char* list, bool withButton) const;
    ValueCheck checkPicture(const nlohmann::json& entry, const char* member, const std::string& at) const;

    std::set<std::string> busNames_;
    PictureServed pictureServed_;
};

}  // namespace busrun::liveops
