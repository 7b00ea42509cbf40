#pragma once
// The seasonal event's screens, from assets/screens/event_menu.json and
// event_level.json.
//
// Menu: "EventManager" with its screens under "EventCanvas": the mode
// selection window "ModeSelectionWindow" (its looks "m_WindowWithEvent" and
// "m_WindowWithoutEvent"), the start popup "m_Start", the round popup
// "m_RoundPopup", the progress bar "m_ProgresBar" (steps "Step1" to "Step3",
// the fill "Bar/Fill", and the test panel "EventDebugPanel", shown only
// with the event's debug flag), the remaining prizes "m_UnlockItems" and the
// step popup "m_StepCompleted". Build it after the store, the daily rewards
// and the bet menu: it links to them by name.
//
// Level: the event mode's completion popup "collectButton" on the level's
// canvas.

#include "scenes/ScreenOperations.h"

namespace busrun {

class GameManagerU;

namespace scenes {

struct MenuParts;

void buildEventMenu(const MenuParts& parts);
void buildEventLevelPopup(GameManagerU& gm);
// A menu button's operation that opens the mode selection window in the
// look the event calls for.
ScreenOperations::Handler opensModeSelection();

}  // namespace scenes
}  // namespace busrun
