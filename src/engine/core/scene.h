#pragma once
// Scenes are registered by name and built in code. Loading destroys every object not marked
// keepOnSceneLoad, then builds the new scene. An asynchronous load runs the scene's load steps
// one per frame, reporting progress from 0 to 1, and switches when the last step is done.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

struct SceneDef {
    // Work done before the scene is built (loading assets, say); one step per frame when loaded
    // asynchronously, all at once when loaded synchronously.
    std::vector<std::function<void(World&)>> loadSteps;
    // Creates the scene's objects.
    std::function<void(World&)> build;
};

// The state of an asynchronous scene load.
class AsyncOperation {
  public:
    float progress() const { return progress_; }  // 0 to 1
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return scene_; }

  private:
    friend class World;
    std::string scene_;
    std::size_t stepsDone_ = 0;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace engine
