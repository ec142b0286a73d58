#pragma once
// screenCapture: a developer's tool. Pressing I saves the whole screen, at its own resolution,
// as Icon1024.png in the app's data folder (a store icon is cut from it), replacing the last one,
// and logs where the file went once it is written (a failure is logged where it happens).

#include <string>

#include "engine/core/component.h"

namespace flagrunner {

class screenCapture : public engine::Component {
  public:
    static constexpr const char* kFileName = "/Icon1024.png";
    void update() override;

  private:
    std::string pending_;  // asked for, not yet written
    int writtenBefore_ = 0;
};

}  // namespace flagrunner
