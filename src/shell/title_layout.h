#pragma once
// TitleLayout: lays the title screen out for the screen it is on, and again when its shape or
// safe area changes: the background covers the screen, the logo and the high score sit at the
// top, START sits above the advertising banner's strip, a thumb's height at least.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/screen.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace flagrunner {

class TitleLayout : public engine::Component {
  public:
    engine::GameObject* background = nullptr;
    engine::GameObject* logo = nullptr;
    engine::Text* highScore = nullptr;
    engine::GameObject* rock = nullptr;
    engine::GameObject* startButton = nullptr;
    engine::Text* startLabel = nullptr;
    engine::GameObject* dailyButton = nullptr;  // DAILY RUN, beside START or above it
    engine::Text* dailyLabel = nullptr;
    engine::GameObject* statusBar = nullptr;
    engine::Text* notice = nullptr;  // a line above START, where the loading bar comes

    void start() override;
    void update() override;

  private:
    void apply();
    // The initials entry, below `underScore` (the high score's foot) where it can be.
    void placeEntry(engine::RectTransform& entry, bool beside, float underScore);

    engine::Ref<engine::GameObject> table_;  // the top ten, when the title has one
    engine::Vec2 canvas_;
    engine::Insets safe_;
    float pixelsPerUnit_ = 0;
    bool entryCovers_ = false;  // the initials entry takes the logo's and high score's place
};

}  // namespace flagrunner
