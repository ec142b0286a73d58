#pragma once
// RedCar: an enemy that drives the maze cell by cell and steers toward the player's car. The
// challenging stage's RedCarBonus is the same car, held by the fuel and ending the stage on a
// crash.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
struct Sprite;
class SpriteRenderer;
class Rigidbody;
class Collider;
}  // namespace engine

namespace flagrunner {

using engine::Vec3;

class RedCar : public engine::Component {
  public:
    float speed = 0;
    Vec3 nextPos;
    bool isFaint = false;
    const engine::Sprite* original = nullptr;
    const engine::Sprite* right1 = nullptr;
    const engine::Sprite* right2 = nullptr;
    const engine::Sprite* right3 = nullptr;
    const engine::Sprite* right4 = nullptr;
    const engine::Sprite* right5 = nullptr;
    const engine::Sprite* left1 = nullptr;
    const engine::Sprite* left2 = nullptr;
    float smartValue = 1;

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    void AIMoveNormal();
    std::string Detect(const std::string& detectDirection);
    std::string carDirection(std::span<const std::string> allDirectionList);
    engine::Routine WakeFromFaint(engine::GameObject* fartObj);
    engine::Routine rotateClockwise90(float rotationAngle);
    engine::Routine rotateCounterClockwise90(float rotationAngle);
    engine::Routine rotateClockwise180(float rotationAngle);

    // The step word of the last decision; empty optional before the first.
    const std::optional<std::string>& lastStep() const { return laststep; }
    // Base speed of a round: 0.0975 in round 1 rising to 0.12 from round 10.
    static float baseSpeed(int round);

  protected:
    // Challenging-stage cars stand still while fuel is left.
    virtual bool heldThisFrame() const { return false; }
    // What a crash with the player's car does.
    virtual void crash();

  private:
    void startTurn(const std::string& to);

    std::optional<std::string> laststep;
    engine::Ref<engine::GameObject> car;
    engine::SpriteRenderer* renderer_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
};

class RedCarBonus : public RedCar {
  protected:
    bool heldThisFrame() const override;
    void crash() override;
};

}  // namespace flagrunner
