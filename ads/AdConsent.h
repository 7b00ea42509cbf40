#pragma once
// The player's privacy consent as the start-up gate records it: the saved
// "PrivacyAccepted" is 1 once the player has accepted. No ad service
// starts a network, asks for an ad or shows one before that: each one waits
// for it with whenGiven().

#include <functional>

namespace busrun {

class Component;
class SavedSettings;

class AdConsent {
public:
    static bool given(const SavedSettings& saved);
    // Runs begin at once when consent is already recorded, else in the first
    // frame after it is; never if the component goes first.
    static void whenGiven(Component& component, std::function<void()> begin);
};

}  // namespace busrun
