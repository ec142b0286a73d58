#pragma once
// FuelTally: while the fuel is counted into the score, the fuel left and the points so far.

#include "engine/core/component.h"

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
    bool counting_ = false;
    int scoreAtStart_ = 0;
};

}  // namespace flagrunner
