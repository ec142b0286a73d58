#pragma once
// CrashBurst: on the explosion, starts the shake and the flash and throws the debris.

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace flagrunner {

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

}  // namespace flagrunner
