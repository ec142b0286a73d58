#pragma once
// TitleNotice: one line on the title that says what the player would otherwise not know: that a
// finished game waits on the device to go to the world board, or that this window keeps no
// scores (a browser's private window, storage refused, a folder that cannot be written), or that
// the saved data could not be read at this start and was kept aside, not overwritten.

#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
}

namespace flagrunner {

class TitleNotice : public engine::Component {
  public:
    static constexpr const char* kNotKept = "SCORES ARE NOT KEPT IN THIS WINDOW";
    static constexpr const char* kQueued = "SAVED - WILL SEND WHEN ONLINE";
    static constexpr const char* kSetAside = "SAVED DATA UNREADABLE - KEPT ASIDE";

    engine::Text* text = nullptr;
    void update() override;

    // What the line says now: empty when all is well.
    std::string notice() const;
};

}  // namespace flagrunner
