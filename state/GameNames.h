#pragma once
// Every name the game's folders share: the tags its triggers and tools know
// things by, the scenes, the objects and animator flags that one part looks
// up after another made them, and what the tools press on the screens. A
// name that one file gives and only that file uses stays there.
//
// What the runtime and the window know by name themselves lives with them
// in the platform: tags::Player and tags::MainCamera (platform/Tags.h), the
// on-screen driving controls and the dashboard's sprites
// (platform/vehicle/DrivingControls.h), the button and cab-frame sprites
// (Image), the shaders (Shape) and the sound clips (AudioSource).

namespace busrun::names {

// Scenes.
inline constexpr const char* StartupScene = "Startup";
inline constexpr const char* MenuScene = "Menu";
inline constexpr const char* GamePlayScene = "GamePlay";
// The other names the menu and the level scenes load by.
inline constexpr const char* MenuSceneAlias = "GameScenes/Menu";
inline constexpr const char* GamePlaySceneAlias = "gameplay";

// Tags of the bus and the traffic.
inline constexpr const char* GlassTag = "Glass";
inline constexpr const char* TrafficCarTag = "car1";

// Tags of a route's stops and its passengers.
inline constexpr const char* StopTag = "stand";
inline constexpr const char* WaitingPassengersTag = "station1";
inline constexpr const char* TalkingStopTag = "newtrigger";

// Tags of what the bus drives through.
inline constexpr const char* WaterTag = "water";
inline constexpr const char* PeopleTag = "people";
inline constexpr const char* CrossingPeopleTag = "people1";
inline constexpr const char* TollPlazaTag = "tollplaza";
inline constexpr const char* SecondTollPlazaTag = "tollplaza2";
inline constexpr const char* SpeedLimitTag = "speedLimit";
inline constexpr const char* SpeedCameraTag = "speedcheck";
inline constexpr const char* FailedTag = "failedddd";
inline constexpr const char* RefuelPointTag = "refuelpoint";

// Objects one part of the game finds by name.
inline constexpr const char* MusicObject = "Music";
// The menu's manager.
inline constexpr const char* MenuObject = "Menu";
inline constexpr const char* FadeCameraObject = "FadeCamera";
// The bus's door, and a stop's point where passengers meet it.
inline constexpr const char* DoorObject = "Door";

// Animator flags: a part played backwards (a door that closes), and the
// pause menu's opening.
inline constexpr const char* ReverseAnimFlag = "reverseAnim";
inline constexpr const char* MenuOpenFlag = "onOff";

// What the tools press and read on the screens, by path: the campaign
// runner and the explorer play through these as a player would.
inline constexpr const char* AcceptPrivacy = "privacypanal/Accept";
inline constexpr const char* SkipRemoveAdsOffer = "afterremoveadspanel/Skip";
inline constexpr const char* SkipAllLevelsOffer = "afterunloclalllevelspanel/Skip";
inline constexpr const char* SkipAllBusesOffer = "afterunlockallbussespanel/Skip";
inline constexpr const char* CloseDailyExtraCoins = "dailyRewardExtraCoinsPanel/Close";
inline constexpr const char* CloseDailyReward = "dailyRewardMainPanel/Close";
inline constexpr const char* PlayFromMenu = "MenuPanel/Play";
// The level grid; its boxes are "LevelGrid/Level01" and on.
inline constexpr const char* LevelGrid = "LevelGrid";
inline constexpr const char* LevelGridBoxPrefix = "LevelGrid/Level";
inline constexpr const char* ChooseBus = "Busselection/NextButton";
inline constexpr const char* BetStake = "m_chooseScreen/Stake";
inline constexpr const char* LevelDescriptionOk = "levelDescriptionPanel/OK";
inline constexpr const char* EnginePanelOk = "enginePanel/OK";
inline constexpr const char* EngineButton = "GamePlayPanel/engineButton";
inline constexpr const char* FuelGauge = "FuelGauge";
inline constexpr const char* CollectPrize = "thankYouPanel/Collect";
inline constexpr const char* ThankForRating = "rateuspanelNew/ThanksBtn";
inline constexpr const char* NextLevel = "levelCompletePanel/Next";

}  // namespace busrun::names
