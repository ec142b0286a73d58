#pragma once
// DemoLabel: while the title's demo plays the game, says so and how to leave it. It shows and
// hides its child label, blinking it gently.

#include "engine/core/component.h"
#include "engine/core/find_cache.h"
#include "shell/demo_session.h"

namespace flagrunner {

class DemoLabel : public engine::Component {
  public:
    static constexpr float kBlinkSeconds = 0.8f;
    engine::GameObject* label = nullptr;
    void update() override;

  private:
    float age_ = 0;
    engine::FindCache demo_{DemoSession::kObjectName};  // asked every frame of play
};

}  // namespace flagrunner
