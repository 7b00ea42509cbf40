#pragma once
// The bet mode's content.
//
// Menu: "BetMode" with the MenuBetModeController and its screens
// "m_tutorialScreen", "m_chooseScreen" (stake buttons "Stake0" to "Stake2")
// and "m_notEnoughCoinsScreen". Build it after the store:
// the stake choice leads to the store's bus selection.
//
// Level: the three checkpoint routes of assets/bet/routes.json under
// "World/BetRoutes" ("EasyRoute", "MediumRoute", "HardRoute"; every
// checkpoint starts hidden), the countdown "BetTimer" and the failure
// screen "m_failedScreen", with the GameplayBetMode on "BetMode". Build it
// after the level's screens: the run shows the level's engine panel.

namespace busrun {

class GameManagerU;
class Scene;

namespace scenes {

void buildBetMenu(Scene& menu);
void buildBetRun(Scene& level, GameManagerU& gm);

}  // namespace scenes
}  // namespace busrun
