#include "menu/MenuCalls.h"

#include "level/GeneralAudioManager.h"
#include "level/MyEarning.h"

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
