#pragma once
// The privacy gate of the start-up scene: asks for and records the
// player's privacy consent, applies the unlock-everything state, shows the
// loading panel, fires the first banner and interstitial and hands over to
// the menu. On a first run, once the player has accepted, it shows the coin
// offers (ad removal, all levels, all buses at 2000 coins each, in that
// order, skipping what is taken) and goes on to the menu when they are done.

#include <memory>
#include <string>

#include "platform/Reflect.h"
#include "platform/ui/Text.h"

namespace busrun {

class AsyncSceneLoad;

class PrivacyManager : public Behaviour<PrivacyManager> {
public:
    static constexpr const char* kClassName = "PrivacyManager";
    static constexpr int kOfferPrice = 2000;
    static inline Ref<PrivacyManager> instance;

    Ref<Object> privacypanal;
    Ref<Object> llloading;
    Ref<Text> m_Text;
    // The coin offers and their confirmations.
    Ref<Object> afterremoveadspanel;
    Ref<Object> afterunloclalllevelspanel;
    Ref<Object> afterunlockallbussespanel;
    Ref<Object> congratspanelra;
    Ref<Object> congratspanellev;
    Ref<Object> congratspanelbus;
    Ref<Object> InSufficentCoins;
    std::string privacyPolicyUrl;

    // Consent and the way to the menu.
    void Accept();
    void OpenPrivacy();
    void LoadingGame();
    void Onloadingcross();
    void loadads();
    void GoToMain();
    void LoadScene();

    // The coin offers.
    void OpenOfferSequence();
    void boughtoncoinsra();
    void boughtoncoinslev();
    void boughtoncoinsbus();
    void one();
    void two();
    void three();

    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(Describe<PrivacyManager>& d);

private:
    // Writes "PrivacyAccepted" and takes the privacy panel away.
    void recordConsent();
    bool removeAdsTaken() const;
    void markOffersTakenWhenAllUnlocked();
    void propagateUnlockEverything();
    // Takes the offer's price; false (and the short-of-coins panel) when the
    // balance does not cover it.
    bool pay();
    void showOffers(bool removeAds, bool allLevels, bool allBuses);
    Routine goToMainNextFrame();
    Routine loadMenuWithProgress();

    std::shared_ptr<AsyncSceneLoad> menuLoad_;
};

}  // namespace busrun
