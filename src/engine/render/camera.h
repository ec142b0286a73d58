#pragma once
// Camera: an orthographic view of the world. The object's position is the centre of the view;
// `orthographicSize` is half the view's height in world units, and the view is as wide as its
// viewport's aspect allows. The viewport is the part of the canvas it draws into.

#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class World;

class Camera : public Component {
  public:
    float orthographicSize = 5;
    RectF viewport{0, 0, 1920, 1080};  // canvas units, (x, y) its bottom-left corner
    // With a Screen service, the viewport is the whole canvas every frame; clear this to place
    // it by hand.
    bool fillCanvas = true;
    Color backgroundColor{0, 0, 0, 1};
    int depth = 0;  // cameras draw in ascending depth
    Vec2 shake;     // world units added to the view's centre

    void awake() override;
    void update() override;
    ~Camera() override;

    // Canvas units per world unit.
    float unitsToCanvas() const;
    // The object's position plus the shake.
    Vec2 viewCentre() const;
    // The world rectangle in view, (x, y) its bottom-left corner.
    RectF viewRect() const;
    // What the frame being drawn shows: the view's centre where the object is drawn
    // (drawnPosition) plus the shake, and the rectangle around it.
    Vec2 drawnCentre() const;
    RectF drawnViewRect() const;
    Vec2 worldToCanvas(Vec2 worldPoint) const;
    Vec2 canvasToWorld(Vec2 canvasPoint) const;

    // The active camera drawn first (lowest depth), or nullptr.
    static Camera* main(World& world);
};

}  // namespace engine
