#include "engine/physics/shape_tests.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::physics {

bool clipToSlab(float origin, float dir, float lo, float hi, float& tEnter, float& tExit) {
    if (dir == 0.0f) return origin >= lo && origin <= hi;
    float t1 = (lo - origin) / dir;
    float t2 = (hi - origin) / dir;
    if (t1 > t2) std::swap(t1, t2);
    tEnter = std::max(tEnter, t1);
    tExit = std::min(tExit, t2);
    return tEnter <= tExit;
}

std::optional<float> castAgainst(const Box& box, Vec2 origin, Vec2 dir, float length) {
    float tEnter = 0.0f;
    float tExit = length;
    if (!clipToSlab(origin.x, dir.x, box.centre.x - box.half.x, box.centre.x + box.half.x, tEnter,
                    tExit))
        return std::nullopt;
    if (!clipToSlab(origin.y, dir.y, box.centre.y - box.half.y, box.centre.y + box.half.y, tEnter,
                    tExit))
        return std::nullopt;
    return tEnter;
}

std::optional<float> castAgainst(const Circle& circle, Vec2 origin, Vec2 dir, float length) {
    // |m + dir t|^2 = r^2 with |dir| = 1:  t^2 + 2 b t + c = 0.
    Vec2 m = origin - circle.centre;
    float c = m.dot(m) - circle.radius * circle.radius;
    if (c <= 0.0f) return 0.0f;
    float b = m.dot(dir);
    if (b >= 0.0f) return std::nullopt;  // outside and not heading towards it (or a point query)
    float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    // The smaller root written as c / (-b + sqrt) avoids cancellation when the ray grazes.
    float t = c / (-b + std::sqrt(disc));
    if (t > length) return std::nullopt;
    return t;
}

namespace {

bool hasInterior(const Box& b) {
    return b.half.x > 0.0f && b.half.y > 0.0f;
}

}  // namespace

bool overlapsStrictly(const Box& a, const Box& b) {
    return hasInterior(a) && hasInterior(b) &&
           std::fabs(a.centre.x - b.centre.x) < a.half.x + b.half.x &&
           std::fabs(a.centre.y - b.centre.y) < a.half.y + b.half.y;
}

bool overlapsStrictly(const Circle& a, const Circle& b) {
    if (a.radius <= 0.0f || b.radius <= 0.0f) return false;
    Vec2 d = a.centre - b.centre;
    float r = a.radius + b.radius;
    return d.dot(d) < r * r;
}

bool overlapsStrictly(const Box& a, const Circle& b) {
    if (!hasInterior(a) || b.radius <= 0.0f) return false;
    // The open disc meets the open box exactly when the box's nearest point is inside the disc.
    float nx = std::clamp(b.centre.x, a.centre.x - a.half.x, a.centre.x + a.half.x);
    float ny = std::clamp(b.centre.y, a.centre.y - a.half.y, a.centre.y + a.half.y);
    Vec2 d{b.centre.x - nx, b.centre.y - ny};
    return d.dot(d) < b.radius * b.radius;
}

}  // namespace engine::physics
