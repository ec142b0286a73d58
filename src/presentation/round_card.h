#pragma once
// RoundCard: "ROUND n" as each normal round begins, with the round-start sound when no other
// effect plays. It watches the game controller and changes nothing in it.

#include "engine/core/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace flagrunner {

class Card;

class RoundCard : public engine::Component {
  public:
    static constexpr float kSeconds = 1.6f;
    Card* card = nullptr;
    engine::Text* text = nullptr;
    void update() override;

  private:
    int shownRound_ = 0;
};

}  // namespace flagrunner
