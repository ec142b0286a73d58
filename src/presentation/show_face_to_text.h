#pragma once

#include "engine/core/component.h"

namespace flagrunner {

// Shows the round's flag count (a diagnostic read-out).
class showFaceToText : public engine::Component {
  public:
    void update() override;
};

}  // namespace flagrunner
