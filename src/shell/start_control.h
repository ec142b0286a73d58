#pragma once
// StartControl: the title screen's controller. The start button hides the decorative rock,
// shows the progress bar and loads the play scene in the background while the bar fills.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {
class AsyncOperation;
}

namespace flagrunner {

class StartControl : public engine::Component {
  public:
    engine::GameObject* StatusBar = nullptr;
    engine::GameObject* StatusPrecess = nullptr;
    engine::GameObject* Rock = nullptr;

    void StartGame();
    void update() override;
    bool isLoading() const { return static_cast<bool>(async); }

  private:
    engine::Routine load();
    std::shared_ptr<engine::AsyncOperation> async;
};

}  // namespace flagrunner
