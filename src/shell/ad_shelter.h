#pragma once
// AdShelter: on the title, keeps the ad banner out of the way of a panel with buttons (the
// initials entry, the daily run's result): the banner hides while one is up and comes back
// when it closes. It shows again only a banner it hid itself.

#include "engine/core/component.h"

namespace engine {
class World;
}

namespace flagrunner {

class AdShelter : public engine::Component {
  public:
    void update() override;

    // Whether a panel with buttons is up on the title.
    static bool panelUp(const engine::World& world);

  private:
    bool hid_ = false;
};

}  // namespace flagrunner
