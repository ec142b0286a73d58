#pragma once
// WatchBar: while a recorded game is watched (a listed game of the leaderboard), the speeds it
// plays at (1x, 2x, 4x, 8x) and a pause, along the bottom of the screen in place of the touch
// controls, which a game being watched has no use for. A speed runs that many of the recording's
// frames a frame; the pause runs none; either way every frame is the recording's own.

#include <array>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace flagrunner {

class WatchBar : public engine::Component {
  public:
    static constexpr std::array<int, 4> kSpeeds{1, 2, 4, 8};
    // A speed's button at most this wide, at least a thumb's; the pause's is wider.
    static constexpr float kMaxButtonWidth = 72, kMinButtonWidth = 48, kPauseShare = 1.6f;
    static constexpr float kButtonHeight = 56, kGap = 8;

    std::array<engine::GameObject*, kSpeeds.size()> speedButtons{};
    engine::GameObject* pauseButton = nullptr;
    engine::Text* pauseLabel = nullptr;

    void start() override;
    void update() override;

    void setSpeed(int framesPerFrame);
    void togglePause();
    bool paused() const;

  private:
    void place();
    int speed_ = 1;            // the speed chosen, kept through a pause
    float heldTimeScale_ = 1;  // the game's own, while paused
};

}  // namespace flagrunner
