#include "menu/MenuLinks.h"

#include "level/GeneralAudioManager.h"
#include "platform/Reflect.h"
#include "platform/Runtime.h"

namespace busrun::links {

bool call(Runtime& runtime, const std::string& className, const std::string& operation,
          const std::vector<std::string>& args) {
    const ClassInfo* info = ClassInfo::find(className);
    const OperationInfo* op = info ? info->operation(operation) : nullptr;
    const auto live = runtime.componentsOfClass(className);
    if (!op || live.empty()) {
        runtime.log().line(className + "." + operation + " skipped: not in this scene");
        return false;
    }
    op->call(live.front(), args, [](const std::string& path) -> Object* {
        throw ReflectError("object paths cannot be passed here: " + path);
    });
    return true;
}

void playNextSound() {
    if (GeneralAudioManager* audio = GeneralAudioManager::Instance.get()) audio->PlayNextButtonClip();
}

void playBackSound() {
    if (GeneralAudioManager* audio = GeneralAudioManager::Instance.get()) audio->PlayBackButtonClip();
}

void refreshCoins(Runtime& runtime) { call(runtime, kCoinDisplay, "UpdateCash"); }

}  // namespace links
