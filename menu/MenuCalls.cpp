#include "menu/MenuCalls.h"

#include "level/GeneralAudioManager.h"
#include "level/MyEarning.h"
#include "platform/Reflect.h"
#include "platform/Runtime.h"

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

bool callOperation(Runtime& runtime, const std::string& className, const std::string& operation) {
    for (Component* c : runtime.componentsOfClass(className)) {
        if (c->object().destroyPending()) continue;
        const OperationInfo* op = c->info().operation(operation);
        if (!op || op->arity != 0) return false;
        op->call(c, {}, [](const std::string&) -> Object* { return nullptr; });
        return true;
    }
    return false;
}

}  // namespace busrun::menu
