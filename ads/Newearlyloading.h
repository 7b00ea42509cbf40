#pragma once
// A loading panel: it hides leftover popups, asks for an interstitial and a
// banner a second after it shows and switches itself off after 7 seconds,
// all in real time; closing it asks for the banner again.

#include <vector>

#include "platform/Reflect.h"

namespace busrun {

class Newearlyloading : public Behaviour<Newearlyloading> {
public:
    static constexpr const char* kClassName = "Newearlyloading";
    static constexpr double kAdsAfterSeconds = 1.0;
    static constexpr double kOffAfterSeconds = 7.0;
    static constexpr int kClosingBannerCode = 1;

    std::vector<Ref<Object>> popups;
    int scbanner = 0;
    int scint = 0;

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<Newearlyloading>& d);

private:
    Routine loadads();
    Routine off();
};

}  // namespace busrun
