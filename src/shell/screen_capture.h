#pragma once
// screenCapture: a developer's tool. Pressing I saves the whole screen, at its own resolution,
// as Icon1024.png in the app's data folder (a store icon is cut from it), replacing the last one.

#include "engine/core/component.h"

namespace flagrunner {

class screenCapture : public engine::Component {
  public:
    static constexpr const char* kFileName = "/Icon1024.png";
    void update() override;
};

}  // namespace flagrunner
