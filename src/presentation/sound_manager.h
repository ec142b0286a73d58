#pragma once
// SoundManager: plays and stops the game's sounds (the table below) by name. Other components
// never hold audio sources of their own; a name outside the table does nothing.

#include <array>
#include <string_view>

#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

namespace flagrunner {

class SoundManager : public engine::Component {
  public:
    static inline engine::Ref<SoundManager> control;

    engine::AudioSource* roundClear = nullptr;
    engine::AudioSource* roundStart = nullptr;
    engine::AudioSource* smokeScreen = nullptr;
    engine::AudioSource* normalFlagGet = nullptr;
    engine::AudioSource* specialFlagGet = nullptr;
    engine::AudioSource* fuelBonus = nullptr;
    engine::AudioSource* challengingStageStart = nullptr;
    engine::AudioSource* challengingStageMainMusic = nullptr;
    engine::AudioSource* mainMusic = nullptr;
    engine::AudioSource* extendSound = nullptr;
    engine::AudioSource* emptyFuel = nullptr;
    engine::AudioSource* carCrash = nullptr;
    engine::AudioSource* highScore = nullptr;
    engine::AudioSource* serviceSwitch = nullptr;
    engine::AudioSource* stunHit = nullptr;   // a red car runs into the smoke
    engine::AudioSource* gameOver = nullptr;  // the last car is gone

    void awake() override;

    // Starts the named source from the beginning (restarting it if it plays).
    void PlaySound(const char* sound);
    void StopSound(const char* sound);

    // Play or stop through the scene's manager, if there is one (tests may run without it).
    static void play(const char* sound) {
        if (SoundManager* m = control.get()) m->PlaySound(sound);
    }
    static void stop(const char* sound) {
        if (SoundManager* m = control.get()) m->StopSound(sound);
    }
    // A crash: its sound, and silence for the smoke screen and the round's music.
    static void playCrash(bool challengingStage);

    // The source of a table name, or nullptr for a name outside the table.
    engine::AudioSource* source(std::string_view sound) const;
};

// One sound: its name (also its file, "Sounds/<name>", and its object in the scene), the field
// that holds its source, and how it plays.
struct SoundSpec {
    const char* name;
    engine::AudioSource* SoundManager::*source;
    bool loop;
    float volume;
};

// Every sound the game plays; the scene builds a source for each. The mix is in the files
// (tools/gen_sounds.py levels each to its loudness), so every source plays at full volume.
inline constexpr std::array<SoundSpec, 16> kSounds{{
    {"roundClear", &SoundManager::roundClear, false, 1},
    {"roundStart", &SoundManager::roundStart, false, 1},
    {"smokeScreen", &SoundManager::smokeScreen, false, 1},
    {"normalFlagGet", &SoundManager::normalFlagGet, false, 1},
    {"specialFlagGet", &SoundManager::specialFlagGet, false, 1},
    {"fuelBonus", &SoundManager::fuelBonus, true, 1},
    {"challengingStageStart", &SoundManager::challengingStageStart, false, 1},
    {"challengingStageMainMusic", &SoundManager::challengingStageMainMusic, true, 1},
    {"mainMusic", &SoundManager::mainMusic, true, 1},
    {"extendSound", &SoundManager::extendSound, false, 1},
    {"emptyFuel", &SoundManager::emptyFuel, false, 1},
    {"carCrash", &SoundManager::carCrash, false, 1},
    {"highScore", &SoundManager::highScore, false, 1},
    {"serviceSwitch", &SoundManager::serviceSwitch, false, 1},
    {"stunHit", &SoundManager::stunHit, false, 1},
    {"gameOver", &SoundManager::gameOver, false, 1},
}};

}  // namespace flagrunner
