#pragma once
// TitleMotion: the title is alive from its first moment: the logo rides gently up and down and
// START glows, so a still screen never reads as a stuck one before the demo starts. The layout
// places both; this adds to what it placed and takes up any new place it is given. With REDUCED
// MOTION the logo stays still (START still glows: a colour, not a movement).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace flagrunner {

class TitleMotion : public engine::Component {
  public:
    static constexpr float kBobSeconds = 2.4f;  // one ride up and down
    static constexpr float kBobHeight = 10;     // canvas units, either way
    static constexpr float kGlowSeconds = 1.2f;

    engine::GameObject* logo = nullptr;
    engine::Text* startLabel = nullptr;

    void update() override;

  private:
    float age_ = 0;
    engine::Vec2 logoRest_, logoWritten_;
    bool logoKnown_ = false;
    engine::Color labelRest_;
    bool labelKnown_ = false;
};

}  // namespace flagrunner
