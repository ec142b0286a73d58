#pragma once
// Button: sends onPress when the first pointer goes down on it, onRelease when the last pointer
// holding it is lifted (wherever that happens), and onClick for a pointer lifted over it. While
// held it shows `pressedSprite`, or without one its image darkened by `pressedTint`.

#include "engine/assets/texture.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
  public:
    UiEvent<> onPress;
    UiEvent<> onRelease;
    UiEvent<> onClick;

    const Sprite* pressedSprite = nullptr;
    Color pressedTint{0.7f, 0.7f, 0.7f, 1};

    void styleImage(ImageLook& look) const override;
    // A key's press: onPress, onRelease and onClick at once (when interactable).
    void activate() override;

  protected:
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e, bool over) override;

  private:
    bool pressSent_ = false;  // onRelease answers only an onPress that was sent
};

}  // namespace engine
