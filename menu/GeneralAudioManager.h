#pragma once
// The button click sounds of the menu, the level grid and the bus store.

#include <string>

#include "platform/AudioSource.h"
#include "platform/Reflect.h"

namespace busrun {

class GeneralAudioManager : public Behaviour<GeneralAudioManager> {
public:
    static constexpr const char* kClassName = "GeneralAudioManager";
    // Set when it is created; reads as missing once it is gone, and callers
    // then skip the sounds.
    static inline Ref<GeneralAudioManager> Instance;

    Ref<AudioSource> audioSource;
    std::string nextButtonAudioClip;
    std::string backButtonAudioClip;

    void PlayNextButtonClip();
    void PlayBackButtonClip();

    void awake() override;

    static void describe(Describe<GeneralAudioManager>& d);

private:
    void playClip(const std::string& clip);
};

}  // namespace busrun
