#include "engine/core/interpolated.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
constexpr float kMovedSince = 1e-5f;  // further than this from the newest sample: moved since
}  // namespace

void Interpolated::sample(double time) {
    const Vec2 p = gameObject().position().xy();
    if (count_ > 0) {
        const Sample& newest = samples_[newest_];
        // A jump, or a move while the game is held (time standing still): drawn at once.
        const float moved = distance(p, newest.position);
        if (moved > jumpDistance || (time <= newest.time && moved > kMovedSince))
            count_ = 0;
        else if (time <= newest.time)
            return;
    }
    newest_ = count_ == 0 ? 0 : (newest_ + 1) % kKept;
    samples_[newest_] = {time, p};
    if (count_ < kKept) ++count_;
}

Vec2 Interpolated::positionAt(double time) const {
    const Vec2 now = gameObject().position().xy();
    if (count_ == 0) return now;
    const Sample& newest = samples_[newest_];
    if (distance(now, newest.position) > kMovedSince || time >= newest.time) return now;
    // Back from the newest to the pair around `time`.
    int later = newest_;
    for (int i = 1; i < count_; ++i) {
        const int earlier = (newest_ - i + kKept) % kKept;
        const Sample& a = samples_[earlier];
        const Sample& b = samples_[later];
        if (time >= a.time) {
            const double span = b.time - a.time;
            const float t = span > 0 ? static_cast<float>((time - a.time) / span) : 1.0f;
            return a.position + (b.position - a.position) * t;
        }
        later = earlier;
    }
    return samples_[later].position;  // older than all we keep: the oldest
}

Vec3 drawnPosition(const GameObject& object) {
    const Vec3 p = object.position();
    for (const GameObject* o = &object; o; o = o->parent()) {
        const Interpolated* smooth = o->getComponent<Interpolated>();
        if (!smooth || !smooth->enabled) continue;
        const Vec3 at = o->position();
        Vec2 drawn;
        if (const GameObject* leader = smooth->follow.get())
            drawn = drawnPosition(*leader).xy() + (at.xy() - leader->position().xy());
        else
            drawn = smooth->positionAt(object.world().time().drawTime);
        return {drawn.x + (p.x - at.x), drawn.y + (p.y - at.y), p.z};
    }
    return p;
}

}  // namespace engine
