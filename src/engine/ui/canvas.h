#pragma once
// Canvas: marks the root of an interface tree. Its rectangle is the whole canvas, in canvas units
// (origin bottom-left, y up); everything under it is laid out inside that rectangle and drawn over
// the world. Put it on an object with a RectTransform (it adds one if missing). With a Screen
// service it takes the screen's canvas size every frame; without one it keeps its own.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Component {
  public:
    static constexpr Vec2 kReferenceSize{1920, 1080};

    // Canvases draw in ascending sortOrder (ties in the order they woke); higher is on top.
    int sortOrder = 0;

    Vec2 size() const { return size_; }
    // The canvas may be widened to the window's aspect; children anchored to its edges follow.
    void setSize(Vec2 size);

    void awake() override;
    void update() override;

  private:
    void joinInterface();
    void followScreen();

    Vec2 size_ = kReferenceSize;
};

}  // namespace engine
