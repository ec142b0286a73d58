#pragma once
// SoundManager: plays and stops the game's fourteen sounds by name. Other components never hold
// audio sources of their own; a name outside the table does nothing.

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

    // The sound names, in table order; each is also the name of its source field.
    static constexpr std::array<std::string_view, 14> kNames = {"roundClear",
                                                                "roundStart",
                                                                "smokeScreen",
                                                                "normalFlagGet",
                                                                "specialFlagGet",
                                                                "fuelBonus",
                                                                "challengingStageStart",
                                                                "challengingStageMainMusic",
                                                                "mainMusic",
                                                                "extendSound",
                                                                "emptyFuel",
                                                                "carCrash",
                                                                "highScore",
                                                                "serviceSwitch"};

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

    // The source of a table name, or nullptr for a name outside the table.
    engine::AudioSource* source(std::string_view sound) const;
};

}  // namespace flagrunner
