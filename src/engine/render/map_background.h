#pragma once
// MapBackground: a solid rectangle of colour behind a map (the colour a level asks for), in
// world units relative to its object.

#include <optional>
#include <string>

#include "engine/assets/texture.h"
#include "engine/core/math.h"
#include "engine/render/render_set.h"

namespace engine {

class MapBackground : public WorldDrawable {
  public:
    static constexpr int kDefaultSortingOrder = -1000;  // under the map's layers

    Color color{0, 0, 0, 1};
    RectF area;  // (x, y) the bottom-left corner, relative to the object's position
    int sortingOrder = kDefaultSortingOrder;

    void emit(const RectF& view, Assets* assets, DrawList& out) override;
};

// Reads "#RRGGBB" or "#AARRGGBB" (as Tiled writes them); nothing for anything else.
std::optional<Color> parseHexColor(const std::string& text);

}  // namespace engine
