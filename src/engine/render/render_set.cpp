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
    std::erase(cameras_, camera);
}

void RenderSet::remove(const WorldDrawable* drawable) {
    std::erase(drawables_, drawable);
}

std::vector<Camera*> RenderSet::activeCameras() const {
    std::vector<Camera*> live;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) live.push_back(c);
    std::stable_sort(live.begin(), live.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return live;
}

void RenderSet::collect(const Camera& camera, Assets* assets, DrawList& out) const {
    const std::size_t first = out.quads().size();
    const RectF view = camera.drawnViewRect();
    for (WorldDrawable* d : drawables_)
        if (d->isActiveAndEnabled()) d->emit(view, assets, out);
    auto& quads = out.quads();
    std::stable_sort(quads.begin() + static_cast<std::ptrdiff_t>(first), quads.end(),
                     [](const DrawQuad& a, const DrawQuad& b) { return a.order < b.order; });
}

void WorldDrawable::awake() {
    RenderSet::of(world()).add(this);
}

WorldDrawable::~WorldDrawable() {
    // The world frees its objects before its services, so the set is still there if it ever was.
    if (RenderSet* set = world().service<RenderSet>()) set->remove(this);
}

}  // namespace engine
