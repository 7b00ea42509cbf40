#include "scenes/SceneCatalog.h"

#include "ads/AdsForwarder.h"
#include "ads/AppOpenAdManager.h"
#include "ads/BannerInterstitialCall.h"
#include "ads/Earlyload.h"
#include "ads/Forpopupoffpermanent.h"
#include "ads/INGAME_BANNER.h"
#include "ads/Loadingads.h"
#include "ads/Myfourpanelads.h"
#include "ads/NativeAdHolder.h"
#include "ads/NerovaManager.h"
#include "ads/Newearlyloading.h"
#include "ads/Nextad.h"
#include "ads/Ondisabb.h"
#include "ads/Oneee.h"
#include "ads/Onsuccess.h"
#include "ads/Popupsown.h"
#include "ads/TarvikAdsManager.h"
#include "ads/UIManager.h"
#include "ads/ZentivoAds.h"
#include "ads/onsssss.h"
#include "level/Autopilot.h"
#include "level/GameManagerU.h"
#include "level/LevelRoute.h"
#include "level/Checkpoint.h"
#include "level/trigger.h"
#include "level/BackTrigger.h"
#include "level/GiveWay.h"
#include "level/TrafficWay.h"
#include "level/WheelRotation.h"
#include "level/AnimControl.h"
#include "level/CustomEventTriggers.h"
#include "level/DestroyCustom.h"
#include "level/test.h"
#include "level/RestartButtonDisplayHandler.h"
#include "level/Turnoff.h"
#include "level/GeneralAudioManager.h"
#include "level/Rotate.h"
#include "level/csRotate.h"
#include "level/EngineStartButton.h"
#include "level/GearButton.h"
#include "level/Camera_Manager.h"
#include "level/SwithCamras.h"
#include "level/miniMap.h"
#include "level/moveWithbus.h"
#include "level/InCabOverlay.h"
#include "level/EndStand.h"
#include "level/GasReward.h"
#include "level/MyEarning.h"
#include "level/NeedMoreFuelPanel.h"
#include "level/PassengerTrigger.h"
#include "level/TollBarrier.h"
#include "level/Passengers.h"
#include "level/SuccessPanel.h"
#include "level/levelTimer.h"
#include "level/pickupPoints.h"
#include "platform/AnimationPlayer.h"
#include "platform/ActiveMirror.h"
#include "platform/AnimatorVisibility.h"
#include "platform/Camera.h"
#include "platform/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "menu/Fade.h"
#include "menu/LevelSelection.h"
#include "menu/LevelSelectionDemo.h"
#include "menu/DailyRewardDayWindow.h"
#include "menu/DailyRewardExtraCoins.h"
#include "menu/DailyRewardManager.h"
#include "menu/DailyRewardReset.h"
#include "menu/DailyRewardTimer.h"
#include "menu/Loadingscreen.h"
#include "menu/Loadper.h"
#include "menu/Lock.h"
#include "menu/LowMemory.h"
#include "menu/MenuManager.h"
#include "menu/QualitySetting.h"
#include "menu/QualitySettingsAdjusterScript.h"
#include "menu/ScrollChecker.h"
#include "menu/SelectionBox.h"
#include "menu/ShowPopUp.h"
#include "menu/SmoothCamera2D.h"
#include "menu/StoreManager.h"
#include "menu/StoreScreenLink.h"
#include "menu/busselection.h"
#include "menu/loadingImage.h"
#include "menu/removeAdsByCoins.h"
#include "startup/AAA.h"
#include "startup/PrivacyManager.h"
#include "modes/GameModeController.h"
#include "modes/GameModeManager.h"
#include "modes/GameplayBetMode.h"
#include "modes/MenuBetModeController.h"
#include "platform/Animator.h"
#include "platform/Runtime.h"
#include "platform/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/AdServicesSetup.h"
#include "scenes/GameModeSetup.h"

namespace busrun::scenes {

void registerAll(Runtime& runtime) {
    runtime.registerScene({kStartup, kStartupIndex, {}, buildStartup});
    // The bet failure screen names the menu by its path.
    runtime.registerScene({kMenu, kMenuIndex, {names::MenuSceneAlias}, buildMenu});
    // The next-level route names the level scene in lower case.
    runtime.registerScene({kGamePlay, kGamePlayIndex, {names::GamePlaySceneAlias}, buildGamePlay});
}

void describeAllClasses() {
    classInfoOf<TarvikAdsManager>();
    classInfoOf<ZentivoAds>();
    classInfoOf<AdsForwarder>();
    classInfoOf<NerovaManager>();
    classInfoOf<UIManager>();
    classInfoOf<NativeAdHolder>();
    classInfoOf<AppOpenAdManager>();
    classInfoOf<INGAME_BANNER>();
    classInfoOf<BannerInterstitialCall>();
    classInfoOf<Myfourpanelads>();
    classInfoOf<Nextad>();
    classInfoOf<Earlyload>();
    classInfoOf<Newearlyloading>();
    classInfoOf<Oneee>();
    classInfoOf<Loadingads>();
    classInfoOf<onsssss>();
    classInfoOf<Ondisabb>();
    classInfoOf<Popupsown>();
    classInfoOf<Onsuccess>();
    classInfoOf<Forpopupoffpermanent>();
    classInfoOf<GameManagerU>();
    classInfoOf<Autopilot>();
    classInfoOf<LevelRoute>();
    classInfoOf<Checkpoint>();
    classInfoOf<trigger>();
    classInfoOf<BackTrigger>();
    classInfoOf<GiveWay>();
    classInfoOf<TrafficWay>();
    classInfoOf<WheelRotation>();
    classInfoOf<AnimControl>();
    classInfoOf<CustomEventTriggers>();
    classInfoOf<DestroyCustom>();
    classInfoOf<test>();
    classInfoOf<RestartButtonDisplayHandler>();
    classInfoOf<Turnoff>();
    classInfoOf<GeneralAudioManager>();
    classInfoOf<Rotate>();
    classInfoOf<csRotate>();
    classInfoOf<EngineStartButton>();
    classInfoOf<GearButton>();
    classInfoOf<Camera_Manager>();
    classInfoOf<SwithCamras>();
    classInfoOf<miniMap>();
    classInfoOf<moveWithbus>();
    classInfoOf<InCabOverlay>();
    classInfoOf<pickupPoints>();
    classInfoOf<EndStand>();
    classInfoOf<Passengers>();
    classInfoOf<PassengerTrigger>();
    classInfoOf<TollBarrier>();
    classInfoOf<levelTimer>();
    classInfoOf<GasReward>();
    classInfoOf<NeedMoreFuelPanel>();
    classInfoOf<SuccessPanel>();
    classInfoOf<MyEarning>();
    classInfoOf<AnimationPlayer>();
    classInfoOf<AnimatorVisibility>();
    classInfoOf<ActiveMirror>();
    classInfoOf<Camera>();
    classInfoOf<PathFollower>();
    classInfoOf<Collider>();
    classInfoOf<Rigidbody>();
    classInfoOf<DashboardButton>();
    classInfoOf<VehicleCamera>();
    classInfoOf<VehicleController>();
    classInfoOf<GameModeManager>();
    classInfoOf<GameModeController>();
    classInfoOf<LevelSelectionDemo>();
    classInfoOf<SelectionBox>();
    classInfoOf<ScrollChecker>();
    classInfoOf<LevelSelection>();
    classInfoOf<Lock>();
    classInfoOf<MenuManager>();
    classInfoOf<removeAdsByCoins>();
    classInfoOf<Loadper>();
    classInfoOf<loadingImage>();
    classInfoOf<Loadingscreen>();
    classInfoOf<Fade>();
    classInfoOf<LowMemory>();
    classInfoOf<QualitySettingsAdjusterScript>();
    classInfoOf<QualitySetting>();
    classInfoOf<ShowPopUp>();
    classInfoOf<PrivacyManager>();
    classInfoOf<AAA>();
    classInfoOf<StoreManager>();
    classInfoOf<StoreScreenLink>();
    classInfoOf<SmoothCamera2D>();
    classInfoOf<busselection>();
    classInfoOf<DailyRewardManager>();
    classInfoOf<DailyRewardTimer>();
    classInfoOf<DailyRewardDayWindow>();
    classInfoOf<DailyRewardExtraCoins>();
    classInfoOf<DailyRewardReset>();
    classInfoOf<MenuBetModeController>();
    classInfoOf<GameplayBetMode>();
    classInfoOf<AudioSource>();
    classInfoOf<Animator>();
    classInfoOf<Shape>();
    classInfoOf<Button>();
    classInfoOf<Dropdown>();
    classInfoOf<Image>();
    classInfoOf<Scrollbar>();
    classInfoOf<Text>();
    classInfoOf<UiRect>();
}

void createLongLivedServices(Runtime& runtime) {
    if (!GameModeManager::Instance) addGameModeManager(runtime.persistentScene());
    if (!TarvikAdsManager::instance) addAdServices(runtime.persistentScene());
}

}  // namespace busrun::scenes
