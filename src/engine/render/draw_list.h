#pragma once
// A frame's drawing, as a list of textured quads in draw order. The world's sprites and tilemaps
// and the interface's widgets add quads; the renderer turns them into pixels. Keeping the two
// apart lets the interface be tested without a window and lets renderers be swapped.

#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/math.h"

namespace engine {

enum class DrawSpace : unsigned char {
    World,   // world units, y up, seen through the camera
    Canvas,  // canvas reference units (e.g. 1920 x 1080), origin bottom-left, y up
};

struct DrawQuad {
    DrawSpace space = DrawSpace::World;
    const Texture* texture = nullptr;  // nullptr: a solid rectangle in `tint`
    RectInt source;                    // texture pixels (ignored without a texture)
    Vec2 centre;                       // quad centre in its space
    Vec2 size;                         // full width and height in its space
    float rotation = 0;                // degrees counter-clockwise about the centre
    Color tint;
    int order = 0;  // sort key within a space: lower draws first
};

class DrawList {
  public:
    void clear() { quads_.clear(); }
    void add(const DrawQuad& q) { quads_.push_back(q); }
    const std::vector<DrawQuad>& quads() const { return quads_; }
    std::vector<DrawQuad>& quads() { return quads_; }
    // Sorts the quads from `first` on by order, ties kept as they were added (as
    // std::stable_sort would, but through a buffer kept from frame to frame).
    void sortByOrder(std::size_t first);

  private:
    std::vector<DrawQuad> quads_;
    std::vector<DrawQuad> sortBuffer_;
};

}  // namespace engine
