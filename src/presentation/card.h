#pragma once
// Card: an interface panel that pops in, stays a while and hides itself (round cards, call-outs).
// It runs on the game's scaled time, so it holds while the settings menu is open.

#include "engine/core/component.h"

namespace flagrunner {

class Card : public engine::Component {
  public:
    static constexpr float kPopSeconds = 0.15f;
    static constexpr float kPopScale = 1.35f;  // the size it pops in from

    // Shows the card for `seconds`, or until hide() when `seconds` is 0.
    void show(float seconds = 0);
    void hide();
    bool showing() const;
    void update() override;

  private:
    float left_ = 0;
    float age_ = 0;
    bool timed_ = false;
    void setScale(float s);
};

}  // namespace flagrunner
