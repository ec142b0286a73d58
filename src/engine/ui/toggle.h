#pragma once
// Toggle: an on/off switch. Clicking it flips it; in a group it turns on (and, when the group
// allows switching off, an on toggle turns off). onValueChanged receives the new state and is
// sent only when the state really changes.

#include "engine/assets/texture.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
  public:
    UiEvent<bool> onValueChanged;
    // A click or a key's press on it (whether or not the state changes); code setting the
    // state sends none.
    UiEvent<> onClick;

    // Pictures for the two states, shown on the toggle's own Image; nullptr keeps its sprite.
    const Sprite* onSprite = nullptr;
    const Sprite* offSprite = nullptr;
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};

    bool isOn() const { return isOn_; }
    // Sets the state and, if it changed, notifies. Turning on a toggle of a group first turns the
    // group's other toggles off, each sending its own notification, then notifies for this one.
    // Code may turn a group's last toggle off; allowSwitchOff only limits clicks.
    void setIsOn(bool on);
    // Sets the state without any notification (scene authoring); group rules still apply.
    void setIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.get(); }
    // Joins (or with nullptr leaves) a group. Joining changes no state.
    void setGroup(ToggleGroup* group);

    void styleImage(ImageLook& look) const override;
    // A key's press: what a click does.
    void activate() override;
    ~Toggle() override;

  protected:
    void onPointerUp(const PointerEvent& e, bool over) override;

  private:
    void set(bool on, bool notify);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
