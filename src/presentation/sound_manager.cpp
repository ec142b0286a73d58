#include "presentation/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"

namespace flagrunner {

void SoundManager::awake() {
    engine::claimSingleton(control, *this);
}

engine::AudioSource* SoundManager::source(std::string_view sound) const {
    engine::AudioSource* const sources[] = {roundClear,
                                            roundStart,
                                            smokeScreen,
                                            normalFlagGet,
                                            specialFlagGet,
                                            fuelBonus,
                                            challengingStageStart,
                                            challengingStageMainMusic,
                                            mainMusic,
                                            extendSound,
                                            emptyFuel,
                                            carCrash,
                                            highScore,
                                            serviceSwitch};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == sound) return sources[i];
    return nullptr;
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
