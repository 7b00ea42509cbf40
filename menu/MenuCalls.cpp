/*
 * Each helper looks its singleton up on every call and does nothing while the instance is empty,
 * so callers need no null check.
 */
#include "menu/MenuCalls.h"

#include "menu/GeneralAudioManager.h"
#include "modes/MyEarning.h"

namespace busrun::menu {

void playNextSound() {
    if (GeneralAudioManager* sounds = GeneralAudioManager::Instance.get()) sounds->PlayNextButtonClip();
}

void playBackSound() {
    if (GeneralAudioManager* sounds = GeneralAudioManager::Instance.get()) sounds->PlayBackButtonClip();
}

void refreshCoins() {
    if (MyEarning* coins = MyEarning::instance.get()) coins->UpdateCash();
}

}  // namespace busrun::menu
