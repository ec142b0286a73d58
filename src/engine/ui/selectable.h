#pragma once
// Selectable: the base of widgets that take pointer presses (Button, Toggle, Slider, and controls
// such as an on-screen joystick). The interface system sends a widget the presses, moves and
// releases of every pointer that went down on it; a pointer pressed on a widget keeps sending to
// it until released, wherever it moves. Several pointers may hold one widget at once.

#include <cstdint>

#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/input/pointer_event.h"

namespace engine {

// How an Image on a selectable's object is drawn this frame; the selectable may change it.
struct ImageLook {
    const Sprite* sprite = nullptr;
    Color tint;
};

class Selectable : public Component {
  public:
    // A widget that is not interactable still stops presses (it is in the way), but ignores them.
    bool interactable = true;
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.8f};  // multiplied into the image's colour

    // How many pointers are holding the widget.
    int pressCount() const { return pressCount_; }
    bool isPressed() const { return pressCount_ > 0; }

    // Called by the interface system. `over`: the release happened over this widget.
    void pointerDown(const PointerEvent& e);
    void pointerMove(const PointerEvent& e);
    void pointerUp(const PointerEvent& e, bool over);

    void awake() override;
    virtual void styleImage(ImageLook& look) const;
    // What a key or gamepad button does to the widget in focus: the same as a click on it.
    virtual void activate() {}

  protected:
    // Hooks for the widgets; pressCount() already counts the pointer in onPointerDown and no
    // longer counts it in onPointerUp.
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerMove(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&, bool /*over*/) {}

  private:
    int pressCount_ = 0;
};

Color multiply(Color a, Color b);

}  // namespace engine
