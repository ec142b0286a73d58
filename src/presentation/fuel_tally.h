#pragma once
// FuelTally: while the fuel is counted into the score, the fuel left and the points so far.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace flagrunner {

class Card;

class FuelTally : public engine::Component {
  public:
    Card* card = nullptr;
    engine::Text* title = nullptr;
    engine::Text* fuel = nullptr;
    engine::Text* points = nullptr;
    engine::GameObject* roundClearPanel = nullptr;  // shown at round clear, not for the lucky flag
    void update() override;

  private:
    // Back at its own place, then lowered until it clears `title` (none: stays there).
    void placeUnder(const engine::GameObject* title);

    engine::Vec2 resting_;
    bool restingSet_ = false;
    bool counting_ = false;
    int scoreAtStart_ = 0;
};

}  // namespace flagrunner
