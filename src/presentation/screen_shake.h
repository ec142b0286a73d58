#pragma once
// ScreenShake: what a crash does to the picture. It moves what the camera draws (the camera's
// shake offset), never the camera object, and draws on no random generator of the rules. It
// runs on game time (it stops while the menu holds the game) and not at all with REDUCED MOTION.

#include "engine/core/component.h"

namespace flagrunner {

class ScreenShake : public engine::Component {
  public:
    static inline engine::Ref<ScreenShake> control;
    static constexpr float kSeconds = 0.45f;  // from full strength to still
    static constexpr float kCells = 0.3f;     // the largest offset, in maze cells

    void awake() override;
    void update() override;
    void kick();
    bool shaking() const { return left_ > 0; }

  private:
    float left_ = 0;
    float phase_ = 0;
};

}  // namespace flagrunner
