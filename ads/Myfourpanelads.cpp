/*
 * Has the facade hide and renew the banner, then request an interstitial, passing sceneindexthis
 * to both requests.
 */
#include "ads/Myfourpanelads.h"

#include "ads/ZentivoAds.h"

namespace busrun {

void Myfourpanelads::onEnable() {
    ZentivoAds* facade = ZentivoAds::Instance();
    if (!facade) return;
    facade->HideBanner();
    facade->ShowSmartBanner(sceneindexthis);
    facade->ShowInterstitial(sceneindexthis);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(Myfourpanelads)
