#pragma once
// GameOverScores: on the game-over panel, the final score and the high score as it stands.

#include "engine/core/component.h"

namespace engine {
class Text;
}

namespace flagrunner {

class GameOverScores : public engine::Component {
  public:
    engine::Text* score = nullptr;
    engine::Text* highScore = nullptr;
    void update() override;
};

}  // namespace flagrunner
