/*
 * Finds a sound by looking its name up in kSounds, whose member pointers lead to this manager's
 * sources. The static calls go through control, so they do nothing until awake() has claimed it.
 */
#include "presentation/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"

namespace flagrunner {

void SoundManager::awake() {
    engine::claimSingleton(control, *this);
}

engine::AudioSource* SoundManager::source(std::string_view sound) const {
    for (const SoundSpec& spec : kSounds)
        if (sound == spec.name) return this->*spec.source;
    return nullptr;
}

void SoundManager::playCrash(bool challengingStage) {
    SoundManager::play("carCrash");
    SoundManager::stop("smokeScreen");
    // Only the music of the kind of stage being played is stopped.
    SoundManager::stop(challengingStage ? "challengingStageMainMusic" : "mainMusic");
}

void SoundManager::PlaySound(const char* sound) {
    if (!sound) return;
    if (engine::AudioSource* s = source(sound)) s->play();
}

void SoundManager::StopSound(const char* sound) {
    if (!sound) return;
    if (engine::AudioSource* s = source(sound)) s->stop();
}

}  // namespace flagrunner
