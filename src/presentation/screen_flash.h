#pragma once
// ScreenFlash: the crash's flash, a full-view image shown for two frames of game time; none with
// REDUCED MOTION.

#include "engine/core/component.h"

namespace flagrunner {

class ScreenFlash : public engine::Component {
  public:
    static inline engine::Ref<ScreenFlash> control;
    static constexpr int kFrames = 2;

    void awake() override;
    void update() override;
    void kick();

  private:
    int left_ = 0;
};

}  // namespace flagrunner
