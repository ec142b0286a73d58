#pragma once
// Exact tests for axis-aligned boxes and circles: boundary-inclusive casts and strict overlaps.

#include <optional>

#include "engine/core/math.h"

namespace engine::physics {

struct Box {
    Vec2 centre;
    Vec2 half;  // half extents, never negative
};

struct Circle {
    Vec2 centre;
    float radius = 0;  // never negative
};

// Narrows [tEnter, tExit] to the parameters at which origin + dir * t lies within [lo, hi] on one
// axis. Returns false when that leaves nothing. A zero `dir` keeps the range if origin is inside.
bool clipToSlab(float origin, float dir, float lo, float hi, float& tEnter, float& tExit);

// Smallest t in [0, length] at which origin + dir * t touches the closed shape (0 when the shape
// contains the origin); nothing if the segment misses it. `dir` is unit length, or zero for a
// point query.
std::optional<float> castAgainst(const Box& box, Vec2 origin, Vec2 dir, float length);
std::optional<float> castAgainst(const Circle& circle, Vec2 origin, Vec2 dir, float length);

// True when the open interiors intersect, so shapes that merely touch do not overlap.
bool overlapsStrictly(const Box& a, const Box& b);
bool overlapsStrictly(const Circle& a, const Circle& b);
bool overlapsStrictly(const Box& a, const Circle& b);

}  // namespace engine::physics
