// The start-up scene (build index 0): the device settings, the privacy gate
// with its consent panel, its loading panel and the first-run coin offers
// (their screens from assets/screens/startup.json). The long-lived ad
// services and the remote values with push messaging are created here too.

#include "menu/LowMemory.h"
#include "menu/QualitySetting.h"
#include "menu/QualitySettingsAdjusterScript.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/AdMomentsPlacement.h"
#include "scenes/AdServicesSetup.h"
#include "scenes/LiveOpsSetup.h"
#include "scenes/MeasurementSetup.h"
#include "scenes/RemoteValuesSetup.h"
#include "scenes/SceneCatalog.h"
#include "scenes/ScreenLoader.h"
#include "scenes/StoreLinks.h"
#include "scenes/XpromoSetup.h"
#include "startup/PrivacyManager.h"

namespace busrun::scenes {

namespace {

constexpr const char* kScreenFile = "startup.json";

void buildDeviceSettings(Scene& scene) {
    scene.create("QualitySetting").add<QualitySetting>();
    Object& watcher = scene.create("LowMemory");
    watcher.add<QualitySettingsAdjusterScript>();
    watcher.add<LowMemory>();
}

// The privacy gate's panel, its loading panel and the first-run coin
// offers, each a screen of its own with its confirmation, and the
// short-of-coins message over the offer's box.
void buildScreens(Object& canvas, PrivacyManager& gate) {
    ScreenLoader screens(kScreenFile, canvas);
    gate.privacypanal = Ref<Object>(screens.at("privacypanal"));
    gate.llloading = Ref<Object>(screens.at("llloading"));
    gate.m_Text = Ref<Text>(screens.get<Text>("llloading/m_Text"));
    gate.afterremoveadspanel = Ref<Object>(screens.at("afterremoveadspanel"));
    gate.afterunloclalllevelspanel = Ref<Object>(screens.at("afterunloclalllevelspanel"));
    gate.afterunlockallbussespanel = Ref<Object>(screens.at("afterunlockallbussespanel"));
    gate.congratspanelra = Ref<Object>(screens.at("congratspanelra"));
    gate.congratspanellev = Ref<Object>(screens.at("congratspanellev"));
    gate.congratspanelbus = Ref<Object>(screens.at("congratspanelbus"));
    gate.InSufficentCoins = Ref<Object>(screens.at("InSufficentCoins"));
    ScreenOperations ops;
    ops.forward(gate, {"Accept", "OpenPrivacy", "boughtoncoinsra", "boughtoncoinslev", "boughtoncoinsbus", "one", "two", "three"});
    ops.closing("CloseScreen");
    screens.bind(ops);
}

}  // namespace

void buildStartup(Scene& scene) {
    addAdServices(scene);
    addRemoteValues(scene);
    addMeasurement(scene);
    addCrossPromotion(scene);
    addReviewSheet(scene);
    addLiveOpsEvents(scene);
    buildDeviceSettings(scene);
    auto& gate = scene.create("PrivacyManager").add<PrivacyManager>();
    gate.privacyPolicyUrl = storeLinks().privacyPage;
    buildScreens(scene.create("Canvas"), gate);
    placeStartupAdMoments(scene);
}

}  // namespace busrun::scenes
