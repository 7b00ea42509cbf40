#pragma once
// The menu's cross-promotion icon manager: when its scene starts it reads
// the icon campaign in force from the remote values held at that moment and,
// if the campaign is known, has the scene's icon download its picture. A
// later fetch does not change the icon until the scene starts again.

#include <optional>
#include <string>

#include "platform/Reflect.h"
#include "platform/Ref.h"
#include "promo/PromoCampaigns.h"

namespace busrun {

class CrosspromoIcon;
class Image;

class CrossPromoManager : public Behaviour<CrossPromoManager> {
public:
    static constexpr const char* kClassName = "CrossPromoManager";
    static inline Ref<CrossPromoManager> instance;

    CrossPromoCampaignsData _xPromoCampaignsDatas;
    Ref<CrosspromoIcon> m_currentIcon;
    std::string _currentCampain;
    // Scene data: where pictures shipped with the game are.
    std::string pictureFolder;

    std::optional<CrossPromoCampaign> GetCurrentCampain() const;
    void SetXPromoData(const std::string& text);
    void SetCurrentCampain(const std::string& name);
    void DownloadAndSetCurrentCampainImage(Image& image);

    void awake() override;
    void start() override;
    unsigned framePhases() const override { return 0; }

    static void describe(Describe<CrossPromoManager>& d);
};

}  // namespace busrun
