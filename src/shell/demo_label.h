#pragma once
// DemoLabel: while the title's demo plays the game, says so and how to leave it; while a
// recorded game is played back (a listed game watched), says that; at the start of a daily run,
// says whether it counts for the day or is practice. It shows and hides its child label,
// blinking it gently.

#include "engine/core/component.h"
#include "engine/core/find_cache.h"
#include "shell/demo_session.h"

namespace engine {
class Text;
}

namespace flagrunner {

// A world service while a recorded game is played back rather than played.
struct ReplayPlayback {};

class DemoLabel : public engine::Component {
  public:
    static constexpr float kBlinkSeconds = 0.8f;
    static constexpr const char* kDemoText = "DEMO - TAP TO PLAY";
    static constexpr const char* kReplayText = "REPLAY";
    static constexpr const char* kDailyText = "DAILY RUN";
    static constexpr const char* kPracticeText = "DAILY RUN - PRACTICE";
    static constexpr float kDailySeconds = 4;  // from the run's start
    engine::Text* label = nullptr;
    void update() override;

  private:
    float age_ = 0;
    engine::FindCache demo_{DemoSession::kObjectName};  // asked every frame of play
};

}  // namespace flagrunner
