#pragma once
// Static banner calls kept under the second network's name. They forward
// to the mediation manager; none of them shows an ad of the second network.

#include <string>

namespace busrun {

class Runtime;

class KWDAdsManager {
public:
    static void log(Runtime& runtime, const std::string& msg);
    static bool areAdsRemoved(Runtime& runtime);
    // The first banner request of a run, made while the start-up scene wakes
    // (or once consent is given); none when the ads are removed.
    static void InitializeAds(Runtime& runtime);
    static void AdaptiveBanner_Loading(Runtime& runtime);
    // Called right after ads are removed with coins. It hides nothing: a
    // banner still up goes at the next direct hide.
    static void HideBannerAdIngame(Runtime& runtime);
};

}  // namespace busrun
