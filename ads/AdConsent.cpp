#include "ads/AdConsent.h"

#include "platform/Component.h"
#include "platform/Runtime.h"
#include "state/SavedKeys.h"

namespace busrun {
namespace {

Routine beginOnceGiven(const SavedSettings& saved, std::function<void()> begin) {
    while (!AdConsent::given(saved)) co_await NextFrame{};
    begin();
}

}  // namespace

bool AdConsent::given(const SavedSettings& saved) { return saved.getInt(keys::PrivacyAccepted) == 1; }

void AdConsent::whenGiven(Component& component, std::function<void()> begin) {
    // A routine runs at once up to its first wait: with consent recorded,
    // begin runs inside this call.
    component.startRoutine(beginOnceGiven(component.runtime().settings(), std::move(begin)));
}

}  // namespace busrun
