#pragma once
// Drives a harness's world through the engine's own input service, as the SDL front end does:
// each frame starts the input's frame, and a press is one frame down and the next up.

#include <memory>

#include "engine/input/input.h"
#include "scenes/game_harness.h"

namespace flagrunner::testing {

class InputDriver {
  public:
    explicit InputDriver(GameHarness& g)
        : g_(g), input_(g.world().setService<engine::Input>(std::make_shared<engine::Input>())) {}

    engine::Input& input() { return input_; }
    void frame() {
        input_.beginFrame();
        g_.frames(1);
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) frame();
    }
    void key(engine::Key k) {
        press([&](bool down) { input_.setKey(k, down); });
    }
    void pad(engine::PadButton b) {
        press([&](bool down) { input_.setPadButton(b, down); });
    }
    void touch(engine::Vec2 at) {
        press([&](bool down) {
            input_.addPointer(
                {1, down ? engine::PointerPhase::Down : engine::PointerPhase::Up, at});
        });
    }

  private:
    template <class F>
    void press(F&& set) {
        input_.beginFrame();
        set(true);
        g_.frames(1);
        input_.beginFrame();
        set(false);
        g_.frames(1);
    }

    GameHarness& g_;
    engine::Input& input_;
};

}  // namespace flagrunner::testing
