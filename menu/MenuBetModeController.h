#pragma once
// The bet mode in the menu, and the route of every mode choice: the story
// opens the level selection, the event the bus selection, the bet mode its
// tutorial, then the stake choice, which pays the stake before the bus
// selection or, when the wallet cannot cover it, offers coins for a video.

#include "modes/GameMode.h"
#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class GameModeManager;

class MenuBetModeController : public Behaviour<MenuBetModeController> {
public:
    static constexpr const char* kClassName = "MenuBetModeController";
    static constexpr int kVideoCoins = 1000;

    Ref<Object> m_tutorialScreen;
    Ref<Object> m_chooseScreen;
    Ref<Object> m_notEnoughCoinsScreen;
    Ref<Object> m_menuCavas;
    Ref<Object> m_busSelectionCanvas;
    bool m_wathingVideo = false;

    void OnSelectedBetMode();
    void OpenChooseScreen();
    void ChooseBet(int index);
    void WatchVideo();
    void CloseScreens();

    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(Describe<MenuBetModeController>& d);

private:
    void route(GameMode mode);
    void VideoReward();
    void VideoNotGranted();

    Ref<GameModeManager> modes_;
    Subscription modeSubscription_;
    Subscription videoSubscription_;
    Subscription noVideoSubscription_;
};

}  // namespace busrun
