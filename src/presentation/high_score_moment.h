#pragma once
// HighScoreMoment: the first time in a game the score passes the high score the game started
// with, the high-score sound once and the HI-SCORE label flashing.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Text;
}  // namespace engine

namespace flagrunner {

class HighScoreMoment : public engine::Component {
  public:
    static constexpr float kFlashSeconds = 2.0f;
    static constexpr float kBlinkSeconds = 0.12f;
    engine::Text* label = nullptr;
    void update() override;
    bool fired() const { return fired_; }

  private:
    int record_ = -1;
    bool fired_ = false;
    float flashLeft_ = 0;
    engine::Color labelColour_;
};

}  // namespace flagrunner
