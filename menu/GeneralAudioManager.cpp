/*
 * Plays two click sounds through one shared audio source, so a new click replaces the clip of the
 * one before. Callers reach it through the static reference that is set when the object awakes.
 */
#include "menu/GeneralAudioManager.h"

namespace busrun {

void GeneralAudioManager::awake() { Instance = Ref<GeneralAudioManager>(this); }

void GeneralAudioManager::PlayNextButtonClip() { playClip(nextButtonAudioClip); }
void GeneralAudioManager::PlayBackButtonClip() { playClip(backButtonAudioClip); }

void GeneralAudioManager::playClip(const std::string& clip) {
    AudioSource* source = audioSource.get();
    // Without a source the click is silently dropped.
    if (!source) return;
    source->clip = clip;
    source->play();
}

void GeneralAudioManager::describe(Describe<GeneralAudioManager>& d) {
    d.field("Instance", &Instance)
     .field("audioSource", &GeneralAudioManager::audioSource)
     .field("nextButtonAudioClip", &GeneralAudioManager::nextButtonAudioClip)
     .field("backButtonAudioClip", &GeneralAudioManager::backButtonAudioClip)
     .operation("PlayNextButtonClip", &GeneralAudioManager::PlayNextButtonClip)
     .operation("PlayBackButtonClip", &GeneralAudioManager::PlayBackButtonClip);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(GeneralAudioManager)
