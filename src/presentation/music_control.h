#pragma once
// MusicControl: keeps one music-carrying object alive across scene loads. A copy that a scene
// brings in again removes itself, so the first one plays on undisturbed.

#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

namespace flagrunner {

class MusicControl : public engine::Component {
  public:
    static inline engine::Ref<MusicControl> control;
    engine::AudioSource* gamePlay = nullptr;

    void awake() override;
};

}  // namespace flagrunner
