// The start-up scene (build index 0): the device settings, the privacy gate
// with its consent panel, its loading panel and the first-run coin offers.
// The long-lived ad services and the remote values with push messaging are
// created here too.

#include "menu/LowMemory.h"
#include "menu/QualitySetting.h"
#include "menu/QualitySettingsAdjusterScript.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/AdMomentsPlacement.h"
#include "scenes/AdServicesSetup.h"
#include "scenes/GameLinks.h"
#include "scenes/MeasurementSetup.h"
#include "scenes/RemoteValuesSetup.h"
#include "scenes/SceneCatalog.h"
#include "scenes/UiFactory.h"
#include "startup/PrivacyManager.h"

namespace busrun::scenes {

namespace {

constexpr Color kBackground{0.06f, 0.10f, 0.18f, 1};
constexpr Color kDialog{0.05f, 0.08f, 0.14f, 0.95f};
constexpr Color kNotice{0.14f, 0.24f, 0.40f, 1};
constexpr ui::Place kOfferBox{0.5f, 0.5f, 0, -20, 720, 380};

void buildDeviceSettings(Scene& scene) {
    scene.create("QualitySetting").add<QualitySetting>();
    Object& watcher = scene.create("LowMemory");
    watcher.add<QualitySettingsAdjusterScript>();
    watcher.add<LowMemory>();
}

void buildPrivacyPanel(Object& canvas, PrivacyManager& gate) {
    Object& panel = ui::panel(canvas, "privacypanal", ui::kFullScreen, kBackground);
    ui::label(panel, "Title", "Bus Run", {0.5f, 0.85f, 0, 0, 600, 90}, 64);
    ui::label(panel, "Notice",
              "We use your data to show adverts and to improve the game. "
              "Read the privacy policy to learn more; accept to start playing.",
              {0.5f, 0.58f, 0, 0, 900, 160}, 30);
    ui::button(panel, "Accept", "Accept", {0.5f, 0.3f, 140, 0, 240, 80}, gate, "Accept");
    ui::button(panel, "Privacy", "Privacy Policy", {0.5f, 0.3f, -140, 0, 260, 80}, gate, "OpenPrivacy");
    panel.setActive(false);
    gate.privacypanal = Ref<Object>(panel);
}

void buildLoadingPanel(Object& canvas, PrivacyManager& gate) {
    Object& panel = ui::panel(canvas, "llloading", ui::kFullScreen, kBackground);
    ui::label(panel, "Title", "Bus Run", {0.5f, 0.7f, 0, 0, 600, 90}, 64);
    gate.m_Text = Ref<Text>(ui::label(panel, "m_Text", "Loading: 0%", {0.5f, 0.4f, 0, 0, 500, 60}, 40));
    panel.setActive(false);
    gate.llloading = Ref<Object>(panel);
}

// A first-run offer: a screen of its own, the start-up's backdrop with the
// offer's box in the middle.
Object& offer(Object& canvas, const std::string& name, const std::string& text, PrivacyManager& gate,
              const std::string& buy, const std::string& skip) {
    Object& panel = ui::panel(canvas, name, ui::kFullScreen, kBackground);
    ui::label(panel, "Title", "Bus Run", {0.5f, 0.85f, 0, 0, 600, 90}, 64);
    ui::image(panel, "Box", "panel", kOfferBox, kDialog);
    ui::label(panel, "Welcome", "A one-time offer for new drivers", {0.5f, 0.5f, 0, 120, 660, 50}, 26);
    ui::label(panel, "Offer", text, {0.5f, 0.5f, 0, 50, 660, 90}, 36);
    ui::button(panel, "Buy", "2000 coins", {0.5f, 0.5f, -140, -115, 240, 80}, gate, buy);
    ui::button(panel, "Skip", "No thanks", {0.5f, 0.5f, 140, -115, 240, 80}, gate, skip);
    panel.setActive(false);
    return panel;
}

// A confirmation or the short-of-coins message: over the offer's box, all
// of it, in a colour of its own.
Object& notice(Object& canvas, const std::string& name, const std::string& text) {
    Object& panel = ui::panel(canvas, name, kOfferBox, kNotice);
    ui::label(panel, "Text", text, {0.5f, 0.55f, 0, 0, 660, 120}, 40);
    panel.setActive(false);
    return panel;
}

void buildCoinOffers(Object& canvas, PrivacyManager& gate) {
    gate.afterremoveadspanel = Ref<Object>(offer(canvas, "afterremoveadspanel", "Remove the ads", gate, "boughtoncoinsra", "one"));
    gate.afterunloclalllevelspanel =
        Ref<Object>(offer(canvas, "afterunloclalllevelspanel", "Open all 30 levels", gate, "boughtoncoinslev", "two"));
    gate.afterunlockallbussespanel =
        Ref<Object>(offer(canvas, "afterunlockallbussespanel", "Own every bus, no ads, every level", gate, "boughtoncoinsbus", "three"));
    gate.congratspanelra = Ref<Object>(notice(canvas, "congratspanelra", "Ads removed!"));
    gate.congratspanellev = Ref<Object>(notice(canvas, "congratspanellev", "All levels open!"));
    gate.congratspanelbus = Ref<Object>(notice(canvas, "congratspanelbus", "Every bus is yours!"));
    Object& shortOfCoins = notice(canvas, "InSufficentCoins", "Not enough coins");
    Button& close = ui::button(shortOfCoins, "Close", "OK", {0.5f, 0.2f, 0, 0, 200, 70}, gate, "OpenPrivacy");
    close.clearBindings();
    close.bind([&shortOfCoins] { shortOfCoins.setActive(false); });
    gate.InSufficentCoins = Ref<Object>(shortOfCoins);
}

}  // namespace

void buildStartup(Scene& scene) {
    addAdServices(scene);
    addRemoteValues(scene);
    addMeasurement(scene);
    buildDeviceSettings(scene);
    auto& gate = scene.create("PrivacyManager").add<PrivacyManager>();
    gate.privacyPolicyUrl = kPrivacyPolicyUrl;
    Object& canvas = scene.create("Canvas");
    buildPrivacyPanel(canvas, gate);
    buildLoadingPanel(canvas, gate);
    buildCoinOffers(canvas, gate);
    placeStartupAdMoments(scene);
}

}  // namespace busrun::scenes
