#pragma once
// The cross-promotion popup's manager: a long-lived service that learns the
// popup campaign in force from the remote values each time a fetch
// completes, and, when the level asks after a completed level, makes the
// popup for it and downloads its picture. Until a fetch has completed no
// campaign is in force and no popup comes up.

#include <functional>
#include <optional>
#include <string>

#include "platform/Event.h"
#include "platform/Reflect.h"
#include "platform/Ref.h"
#include "promo/PromoCampaigns.h"

namespace busrun {

class Image;
class XPromoPopup;

class XpromoManager : public Behaviour<XpromoManager> {
public:
    static constexpr const char* kClassName = "XpromoManager";
    static inline Ref<XpromoManager> instance;

    // Scene data: makes a popup, still hidden, under the given parent.
    std::function<XPromoPopup&(Object& parent)> _xPromoPopup;
    XPromoCampaignsData _xPromoCampaignsDatas;
    std::string _currentCampain;
    // Scene data: where pictures shipped with the game are.
    std::string pictureFolder;
    Ref<XPromoPopup> currentPopup;

    // Whether a popup came up (it may still wait for its picture): the popup
    // then continues the game when it closes.
    bool ShowPopup();
    std::optional<XPromoCampaign> GetCurrentCampain() const;
    void SetXPromoData(const std::string& text);
    void SetCurrentCampain(const std::string& name);
    void DownloadAndSetCurrentCampainImage(Image& image);

    std::size_t campaignCount() const { return _xPromoCampaignsDatas.xpromo_campaigns.size(); }

    void awake() override;
    void start() override;
    void onDestroy() override;
    unsigned framePhases() const override { return 0; }

    static void describe(Describe<XpromoManager>& d);

private:
    bool first_ = false;
    Subscription campaignListener_;
    Subscription dataListener_;
};

}  // namespace busrun
