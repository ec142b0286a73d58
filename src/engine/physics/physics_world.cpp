/*
 * Stores boxes and circles in one list and tile grids in another, and answers casts and contact
 * queries by scanning them. Ids are handed out in increasing order and new items are appended, so
 * both lists stay sorted and allow binary search. The casts share one visitor that reports touched
 * colliders in storage order, and each caller does its own ordering by distance and id. Contacts
 * are gathered from the boxes and circles alone and passed to the tracker, which compares them
 * with the previous set.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/shape_tests.h"

namespace engine::physics {

namespace {

bool isFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Hits are ordered by distance, and equal distances by id, so results never depend on the
// order in which colliders happen to be stored.
bool comesBefore(const Hit& a, const Hit& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.id < b.id);
}

template <class Item>
auto findById(Item* first, Item* last, ColliderId id) -> Item* {
    // Needs the items sorted by id. The result points into the vector's storage, so adding or
    // erasing items can leave it stale.
    Item* it = std::lower_bound(
        first, last, id, [](const auto& item, ColliderId wanted) { return item.id < wanted; });
    return it != last && it->id == id ? it : nullptr;
}

}  // namespace

ColliderId World::addBody(Vec2 centre, Vec2 half, bool circle, ColliderInfo info) {
    const ColliderId id = nextId_++;
    // A negative size would put the lower bound above the upper one and break the bounds tests, so
    // only its magnitude is kept.
    half = {std::fabs(half.x), std::fabs(half.y)};
    bodies_.push_back(Body{id, circle, true, centre, half, centre - half, centre + half, info});
    return id;
}

ColliderId World::addBox(Vec2 centre, Vec2 halfExtents, ColliderInfo info) {
    return addBody(centre, halfExtents, false, info);
}

ColliderId World::addCircle(Vec2 centre, float radius, ColliderInfo info) {
    return addBody(centre, {radius, radius}, true, info);
}

ColliderId World::addTileGrid(Vec2 origin, int width, int height, std::vector<std::uint8_t> solid,
                              ColliderInfo info) {
    const ColliderId id = nextId_++;
    grids_.push_back(Grid{id, true, TileGrid(origin, width, height, std::move(solid)), info});
    return id;
}

World::Body* World::findBody(ColliderId id) {
    return findById(bodies_.data(), bodies_.data() + bodies_.size(), id);
}
const World::Body* World::findBody(ColliderId id) const {
    return findById(bodies_.data(), bodies_.data() + bodies_.size(), id);
}
World::Grid* World::findGrid(ColliderId id) {
    return findById(grids_.data(), grids_.data() + grids_.size(), id);
}
const World::Grid* World::findGrid(ColliderId id) const {
    return findById(grids_.data(), grids_.data() + grids_.size(), id);
}

void World::remove(ColliderId id) {
    if (const Body* body = findBody(id)) {
        // Erasing closes the gap without reordering, which keeps the binary search valid; moving
        // the last item into the gap would not.
        bodies_.erase(bodies_.begin() + (body - bodies_.data()));
    } else if (const Grid* grid = findGrid(id)) {
        grids_.erase(grids_.begin() + (grid - grids_.data()));
    }
}

void World::setCentre(ColliderId id, Vec2 centre) {
    if (Body* body = findBody(id)) {
        body->centre = centre;
        // The bounds must move with the centre, since casts and contacts reject by them before any
        // exact test.
        body->lo = centre - body->half;
        body->hi = centre + body->half;
    } else if (Grid* grid = findGrid(id)) {
        grid->tiles.setOrigin(centre);
    }
}

void World::setEnabled(ColliderId id, bool enabled) {
    if (Body* body = findBody(id)) {
        body->enabled = enabled;
    } else if (Grid* grid = findGrid(id)) {
        grid->enabled = enabled;
    }
}

Vec2 World::centre(ColliderId id) const {
    if (const Body* body = findBody(id)) return body->centre;
    if (const Grid* grid = findGrid(id)) return grid->tiles.origin();
    return {};
}

bool World::exists(ColliderId id) const {
    return findBody(id) != nullptr || findGrid(id) != nullptr;
}

bool World::isEnabled(ColliderId id) const {
    if (const Body* body = findBody(id)) return body->enabled;
    if (const Grid* grid = findGrid(id)) return grid->enabled;
    return false;
}

const ColliderInfo* World::info(ColliderId id) const {
    if (const Body* body = findBody(id)) return &body->info;
    if (const Grid* grid = findGrid(id)) return &grid->info;
    return nullptr;
}

template <class Visit>
void World::forEachHit(Vec2 origin, Vec2 dir, float length, Visit&& visit) const {
    for (const Grid& grid : grids_) {
        if (!grid.enabled) continue;
        if (auto t = grid.tiles.castAgainst(origin, dir, length)) visit(grid.id, *t, grid.info);
    }
    // The segment's bounding box discards bodies cheaply. A cast from (0, 0) to (3, 0) skips a box
    // spanning x from 4 to 6, while one starting at x = 3 goes on to the exact test, because equal
    // edges count as touching.
    const Vec2 end = origin + dir * length;
    const Vec2 lo{std::min(origin.x, end.x), std::min(origin.y, end.y)};
    const Vec2 hi{std::max(origin.x, end.x), std::max(origin.y, end.y)};
    for (const Body& body : bodies_) {
        if (!body.enabled || body.hi.x < lo.x || body.lo.x > hi.x || body.hi.y < lo.y ||
            body.lo.y > hi.y)
            continue;
        const std::optional<float> t =
            body.circle ? castAgainst(Circle{body.centre, body.half.x}, origin, dir, length)
                        : castAgainst(Box{body.centre, body.half}, origin, dir, length);
        if (t) visit(body.id, *t, body.info);
    }
}

std::optional<World::Hit> World::lineCast(Vec2 a, Vec2 b) const {
    const Vec2 delta = b - a;
    const float length = delta.length();
    // Finite points can still be far enough apart for the length to overflow, so it is checked
    // too.
    if (!isFinite(a) || !isFinite(b) || !std::isfinite(length)) return std::nullopt;
    // Equal points give a zero direction instead of a division by zero, which turns the cast into
    // a point query.
    const Vec2 dir = length > 0.0f ? delta / length : Vec2{};

    std::optional<Hit> best;
    forEachHit(a, dir, length, [&](ColliderId id, float t, const ColliderInfo& info) {
        Hit hit{id, t, t > 0.0f ? a + dir * t : a, info.owner, info.tag};
        if (!best || comesBefore(hit, *best)) best = hit;
    });
    return best;
}

std::size_t World::rayCastAll(Vec2 origin, Vec2 dir, float distance, std::span<Hit> out) const {
    const float length = dir.length();
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!isFinite(origin) || !std::isfinite(length) || !(distance >= 0.0f) ||
        !std::isfinite(distance))
        return 0;
    const bool pointQuery = length == 0.0f || distance == 0.0f;
    const Vec2 unit = pointQuery ? Vec2{} : dir / length;
    const float reach = pointQuery ? 0.0f : distance;

    // Keep the best out.size() hits in order by insertion: a round has few colliders.
    std::size_t found = 0;
    forEachHit(origin, unit, reach, [&](ColliderId id, float t, const ColliderInfo& info) {
        const Hit hit{id, t, t > 0.0f ? origin + unit * t : origin, info.owner, info.tag};
        const std::size_t kept = std::min(found, out.size());
        ++found;
        // Walks back past the kept hits that this one precedes. With two slots holding distances 1
        // and 4, a hit at 2 stops at slot 1 and replaces the 4.
        std::size_t at = kept;
        while (at > 0 && comesBefore(hit, out[at - 1])) --at;
        // Either the buffer is full of better hits or it has no room at all. Returning here also
        // keeps out.size() - 1 below from wrapping around at zero.
        if (at == out.size()) return;
        const std::size_t last = std::min(kept, out.size() - 1);
        for (std::size_t k = last; k > at; --k) out[k] = out[k - 1];
        out[at] = hit;
    });
    return found;
}

// Pairs each body with those after it. Since ids ascend, the pairs come out ordered by (a.id,
// b.id), which the tracker's merge and its search in forget rely on.
void World::collectContacts() {
    std::vector<ContactPair>& now = contacts_.beginUpdate();
    const std::size_t n = bodies_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Body& a = bodies_[i];
        if (!a.enabled) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            const Body& b = bodies_[j];
            // Strict bound test first: it settles most pairs, and all box pairs exactly.
            if (!b.enabled || !(a.info.trigger || b.info.trigger) || !(a.lo.x < b.hi.x) ||
                !(b.lo.x < a.hi.x) || !(a.lo.y < b.hi.y) || !(b.lo.y < a.hi.y))
                continue;
            // Bounds alone are too generous for circles: two of radius 1 at (0, 0) and (1.5, 1.5)
            // have overlapping bounds, yet their squared distance 4.5 exceeds 4.
            bool overlap;
            if (!a.circle && !b.circle) {
                overlap = overlapsStrictly(Box{a.centre, a.half}, Box{b.centre, b.half});
            } else if (a.circle && b.circle) {
                overlap = overlapsStrictly(Circle{a.centre, a.half.x}, Circle{b.centre, b.half.x});
            } else if (a.circle) {
                overlap = overlapsStrictly(Box{b.centre, b.half}, Circle{a.centre, a.half.x});
            } else {
                overlap = overlapsStrictly(Box{a.centre, a.half}, Circle{b.centre, b.half.x});
            }
            if (overlap) now.push_back({a.id, b.id});
        }
    }
    contacts_.finishUpdate();
}

}  // namespace engine::physics
