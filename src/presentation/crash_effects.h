#pragma once
// What a crash looks like around the explosion: the picture shakes and flashes, debris flies,
// and the next car fades in. None of it moves the camera object, waits on a timer of the rules
// or draws from the rules' random generator.

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class SpriteRenderer;
}  // namespace engine

namespace flagrunner {

// On the camera: a short decaying shake of what the camera draws (Camera::shake).
class ScreenShake : public engine::Component {
  public:
    static inline engine::Ref<ScreenShake> control;
    static constexpr float kSeconds = 0.45f;  // from full strength to still
    static constexpr float kCells = 0.3f;     // the largest offset, in maze cells

    void awake() override;
    void update() override;
    void kick();
    bool shaking() const { return left_ > 0; }

  private:
    float left_ = 0;
    float phase_ = 0;
};

// On a full-view image: shows it for two frames.
class ScreenFlash : public engine::Component {
  public:
    static inline engine::Ref<ScreenFlash> control;
    static constexpr int kFrames = 2;

    void awake() override;
    void update() override;
    void kick();

  private:
    int left_ = 0;
};

// On the explosion: starts the shake and the flash and throws the debris (its children).
class CrashBurst : public engine::Component {
  public:
    static constexpr int kPieces = 10;
    static constexpr float kLife = 1.1f;  // seconds until the last piece has faded

    void start() override;
    void update() override;

  private:
    struct Piece {
        engine::GameObject* object = nullptr;
        engine::SpriteRenderer* renderer = nullptr;
        engine::Vec2 velocity;
        float spin = 0;
    };
    std::array<Piece, kPieces> pieces_{};
    float age_ = 0;
};

// In the play scene: each new player car fades in over its first moments.
class CarFadeIn : public engine::Component {
  public:
    static constexpr float kSeconds = 0.4f;
    void update() override;

  private:
    const engine::GameObject* car_ = nullptr;
    float age_ = kSeconds;
};

}  // namespace flagrunner
