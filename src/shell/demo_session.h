#pragma once
// The demo game of attract mode. It plays on a scratch copy of the preferences, so the
// player's high score is back in place before the title is built again.

#include <memory>

#include "engine/core/component.h"

namespace flagrunner {

class ScratchPrefs;

// The demo in progress, on an object that lives across the scene loads of one demo game.
class DemoSession : public engine::Component {
  public:
    static constexpr const char* kObjectName = "Demo";

    DemoSession();
    ~DemoSession() override;
    void awake() override;
    void update() override;
    void lateUpdate() override;
    bool ending() const { return ending_; }

  private:
    std::unique_ptr<ScratchPrefs> prefs_;
    bool ending_ = false;
    bool exitAsked_ = false;
    bool gameOver_ = false;
    bool seenGame_ = false;
};

}  // namespace flagrunner
