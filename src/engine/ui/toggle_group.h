#pragma once
// ToggleGroup: makes its toggles exclusive. Turning one on turns the others off; with
// allowSwitchOff false (the default) a click cannot turn off the toggle that is on.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    // Live members, in the order they joined.
    std::vector<Toggle*> toggles() const;
    bool anyTogglesOn() const;
    // The first member that is on, or nullptr.
    Toggle* activeToggle() const;

  private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    // Turns every member but `on` off, each with its own notification when `notify`.
    void turnOthersOff(const Toggle& on, bool notify);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
