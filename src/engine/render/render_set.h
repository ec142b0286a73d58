#pragma once
// RenderSet: the world's cameras and the components that draw into the world, in the order
// they woke. Each registers itself when it wakes and leaves when it is freed, so the renderer
// never has to walk the object tree. One per world, created on first use.

#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/render/draw_list.h"

namespace engine {

class Assets;
class Camera;
class World;

// Base of the components that put world-space quads on the screen. A subclass that overrides
// awake calls WorldDrawable::awake, which is what makes it drawn.
class WorldDrawable : public Component {
  public:
    void awake() override;
    ~WorldDrawable() override;
    // Adds this component's quads that may touch `view` (world units). `assets` may be null.
    virtual void emit(const RectF& view, Assets* assets, DrawList& out) = 0;
};

class RenderSet {
  public:
    static RenderSet& of(World& world);

    void add(Camera* camera) { cameras_.push_back(camera); }
    void add(WorldDrawable* drawable) { drawables_.push_back(drawable); }
    void remove(const Camera* camera);
    void remove(const WorldDrawable* drawable);

    // Live cameras that take part in the frame, by ascending depth (ties in waking order), into
    // `live` (its buffer kept: this is asked every frame).
    void activeCameras(std::vector<Camera*>& live) const;
    // The first of them, or nullptr.
    Camera* firstActiveCamera() const;
    // The world quads `camera` shows in the frame being drawn, sorted by order (ties in the order
    // they were emitted).
    void collect(const Camera& camera, Assets* assets, DrawList& out) const;

  private:
    std::vector<Camera*> cameras_;
    std::vector<WorldDrawable*> drawables_;
};

}  // namespace engine
