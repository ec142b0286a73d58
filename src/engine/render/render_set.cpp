#include "engine/render/render_set.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace engine {

RenderSet& RenderSet::of(World& world) {
    if (RenderSet* set = world.service<RenderSet>()) return *set;
    return world.setService<RenderSet>(std::make_shared<RenderSet>());
}

void RenderSet::remove(const Camera* camera) {
    // Does nothing for a camera that was never added, such as one freed before it woke.
    std::erase(cameras_, camera);
}

void RenderSet::remove(const WorldDrawable* drawable) {
    std::erase(drawables_, drawable);
}

void RenderSet::activeCameras(std::vector<Camera*>& live) const {
    live.clear();
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) live.push_back(c);
    // Stable, in place: a few cameras, and std::stable_sort asks for a buffer each time.
    for (std::size_t i = 1; i < live.size(); ++i)
        for (std::size_t j = i; j > 0 && live[j]->depth < live[j - 1]->depth; --j)
            std::swap(live[j], live[j - 1]);
}

Camera* RenderSet::firstActiveCamera() const {
    Camera* first = nullptr;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled() && (!first || c->depth < first->depth)) first = c;
    return first;
}

void RenderSet::collect(const Camera& camera, Assets* assets, DrawList& out) const {
    const std::size_t first = out.quads().size();
    const RectF view = camera.drawnViewRect();
    for (WorldDrawable* d : drawables_)
        if (d->isActiveAndEnabled()) d->emit(view, assets, out);
    out.sortByOrder(first);
}

void WorldDrawable::awake() {
    RenderSet::of(world()).add(this);
}

WorldDrawable::~WorldDrawable() {
    // The world frees its objects before its services, so the set is still there if it ever was.
    if (RenderSet* set = world().service<RenderSet>()) set->remove(this);
}

}  // namespace engine
