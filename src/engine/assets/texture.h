#pragma once
// Pictures as the engine holds them. A Texture is one loaded image file; a Sprite is a rectangle
// of a texture with a pivot and a pixels-per-unit scale for drawing in the world.

#include <string>

#include "engine/core/math.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct RectInt {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

struct Texture {
    std::string path;  // resource path it was loaded from
    int width = 0, height = 0;
    SDL_Surface* surface = nullptr;      // pixels, always present once loaded
    mutable SDL_Texture* gpu = nullptr;  // created by the renderer on first draw
};

struct Sprite {
    const Texture* texture = nullptr;
    RectInt rect;              // pixels of the texture, y down from its top-left
    Vec2 pivot{0.5f, 0.5f};    // 0..1 within rect, y up (0.5, 0.5 is the centre)
    float pixelsPerUnit = 32;  // world size = rect size / pixelsPerUnit
    std::string name;          // resource path ("Sprites/Car")
};

}  // namespace engine
