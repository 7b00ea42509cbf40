#include "modes/MyEarning.h"

#include <string>

#include "modes/RewardEvent.h"
#include "platform/Runtime.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"

namespace busrun {

namespace {
// A wallet the store never created shows its starting coins here.
constexpr int kShownWithoutWallet = 100;
}  // namespace

void MyEarning::awake() { instance = Ref<MyEarning>(this); }

void MyEarning::onEnable() {
    // The menu's free coins change the wallet while this display is up.
    subscription_ = rewardEvent().subscribe([this] { UpdateCash(); });
    if (Text* label = earningText.get())
        label->text = "$" + std::to_string(runtime().settings().getInt(keys::TotalCash, kShownWithoutWallet));
}

void MyEarning::onDisable() { subscription_.reset(); }

void MyEarning::UpdateCash() {
    if (Text* label = earningText.get()) label->text = "$" + std::to_string(runtime().settings().getInt(keys::TotalCash));
}

void MyEarning::onDestroy() {
    if (instance.is(this)) instance.reset();
}

void MyEarning::describe(Describe<MyEarning>& d) {
    d.field("instance", &instance).field("earningText", &MyEarning::earningText).operation("UpdateCash", &MyEarning::UpdateCash);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(MyEarning)
