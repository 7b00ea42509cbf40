/*
 * Paints one calendar day from the manager's currentBonusIndex each time the window is enabled,
 * and swaps the day's picture when the manager finds no bus to give.
 */
#include "menu/DailyRewardDayWindow.h"

#include "menu/DailyRewardManager.h"
#include "menu/MenuCalls.h"

namespace busrun {


void DailyRewardDayWindow::onEnable() {
    const DailyRewardManager* manager = dailyRewardManager.get();
    if (!manager) return;
    // The current day itself counts as reached: at index 2, windows 0 to 2 are lit and window 3 is
    // masked. A later change of index shows only at the next enable.
    const bool reached = manager->currentBonusIndex >= windowIndex;
    if (Image* background = backgroundImage.get()) background->sprite = reached ? onSprite : offSprite;
    setActive(maskPanel, !reached);
    setActive(checkIcon, reached);
}

// Works one way, so calling it again changes nothing.
void DailyRewardDayWindow::ChangeIcon() {
    setActive(dayImage, false);
    setActive(newDayImage, true);
}

void DailyRewardDayWindow::describe(Describe<DailyRewardDayWindow>& d) {
    d.field("windowIndex", &DailyRewardDayWindow::windowIndex)
     .field("backgroundImage", &DailyRewardDayWindow::backgroundImage)
     .field("onSprite", &DailyRewardDayWindow::onSprite)
     .field("offSprite", &DailyRewardDayWindow::offSprite)
     .field("maskPanel", &DailyRewardDayWindow::maskPanel)
     .field("checkIcon", &DailyRewardDayWindow::checkIcon)
     .field("dayImage", &DailyRewardDayWindow::dayImage)
     .field("newDayImage", &DailyRewardDayWindow::newDayImage)
     .field("dailyRewardManager", &DailyRewardDayWindow::dailyRewardManager)
     .operation("ChangeIcon", &DailyRewardDayWindow::ChangeIcon);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(DailyRewardDayWindow)
