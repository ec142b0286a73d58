#pragma once
// ReadyCard: between a crash and the next car, READY and the cars left.

#include "engine/core/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace flagrunner {

class Card;

class ReadyCard : public engine::Component {
  public:
    static constexpr float kAfterCrash = 0.9f;  // seconds: the explosion has its moment first
    Card* card = nullptr;
    engine::Text* carsLeft = nullptr;
    void update() override;

  private:
    float sinceCrash_ = -1;  // negative: no crash waiting for its next car
    bool hadCar_ = false;
};

}  // namespace flagrunner
