#pragma once
// Move: the player's car. It drives the maze one cell at a time under the player's direction
// requests, finds its own way when it meets a wall, turns its sprite, lays the smoke screen and
// picks up flags.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
struct Sprite;
class SpriteRenderer;
class Collider;
class Rigidbody;
}  // namespace engine

namespace flagrunner {

using engine::Vec2;
using engine::Vec3;

class Move : public engine::Component {
  public:
    static inline engine::Ref<Move> control;

    bool readyToFart = false;
    const engine::Sprite* original = nullptr;
    const engine::Sprite* right1 = nullptr;
    const engine::Sprite* right2 = nullptr;
    const engine::Sprite* right3 = nullptr;
    const engine::Sprite* right4 = nullptr;
    const engine::Sprite* right5 = nullptr;
    const engine::Sprite* left1 = nullptr;
    const engine::Sprite* left2 = nullptr;
    std::string faceTo;
    Vec2 _nextDir;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    engine::Routine enableMove();
    void move();
    bool Valid(Vec2 direction);
    void turnAnim(Vec2 dir);
    engine::Routine rotateClockwise90(float rotationAngle);
    engine::Routine rotateCounterClockwise90(float rotationAngle);
    engine::Routine rotateClockwise180(float rotationAngle);

    bool ValidFart(Vec2 direction);
    engine::Routine stopFartMusucDelay();

    void instantiateScore(Vec3 pos);
    engine::Routine CountFlags(std::string ifL);

    // Read-only views for the autopilot, the HUD and tests.
    Vec2 destination() const { return _dest; }
    Vec2 direction() const { return _dir; }
    int flagsTaken() const { return flagScoreCount; }
    bool doublesScores() const { return doubleScores; }
    int puffsToLay() const { return fartCount; }
    float stepDistance() const { return speed; }

  private:
    void armSmoke();
    void laySmoke(Vec2 p);
    bool hitIsOwn(const engine::Collider* hit) const;

    int fartCount = 0;
    int flagScoreCount = 0;
    bool doubleScores = false;
    std::string Fart;
    float speed = 0.1f;
    Vec2 _dest;
    Vec2 _dir;
    engine::SpriteRenderer* renderer_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
};

}  // namespace flagrunner
