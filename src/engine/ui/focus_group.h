#pragma once
// FocusGroup: keyboard and gamepad navigation of the widgets under one object (a menu). Its
// items are the active, interactable selectables among the object's descendants, whichever
// rows a scene gives it, laid out in rows by where they sit on screen. Up and down move to the
// nearest item of the row above or below (wrapping round); left and right move along a row, or
// change the value of a focused slider. A frame drawn over the focused item (the focus mark)
// shows where it is; it is shown only while keys or buttons drive the group.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/key.h"

namespace engine {

class Selectable;

class FocusGroup : public Component {
  public:
    Color markColor{1, 1, 1, 1};
    float markThickness = 6;  // canvas units
    float markPadding = 10;   // between the item and the mark

    // The item focused first (else the first item, top left).
    void setPreferred(Selectable* item);

    // The items in reading order: rows from the top, each from the left.
    std::vector<Selectable*> items() const;
    // The focused item, or nullptr when none is focused (or it went away).
    Selectable* focused() const;
    // Focuses the preferred item (or the first) and shows the mark.
    void focusFirst();
    // Moves the focus (showing the mark); nothing focused yet focuses the first item.
    void move(Direction direction);
    // Activates the focused item, as a click would. While the mark is hidden (or nothing is
    // focused) it only shows the mark, so no press acts on an item the player cannot see.
    void press();
    bool markShown() const { return markShown_; }
    // Hides the mark (a pointer took over); the focus stays.
    void hideMark();
    // The mark's object, built on the first frame as the group's last child.
    GameObject* mark() const { return mark_.get(); }

    void start() override;
    void lateUpdate() override;

  private:
    void buildMark();
    void placeMark();

    Ref<Selectable> focused_;
    Ref<Selectable> preferred_;
    Ref<GameObject> mark_;
    bool markShown_ = false;
};

}  // namespace engine
