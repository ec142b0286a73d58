#pragma once
// Tilemap: a block of tile cells on an object, addressed by integer cell bounds. Cell (i, j) of
// the block is the unit square whose lower-left corner is the object's position plus
// (origin.x + i, origin.y + j). A cell holds a tile (an id into the map's tile set) or nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

struct Vec3Int {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vec3Int&) const = default;
};

struct BoundsInt {
    Vec3Int origin;
    Vec3Int size;  // z is 1 for a flat map
};

// One tile kind; the map's cells point at these.
struct Tile {
    std::uint32_t id = 0;  // local id within the tile set
};

// The picture source of a tile set: tile k is cell (k % columns, k / columns) of the image.
struct TileSheet {
    std::string imagePath;  // resource path of the image
    int tileWidth = 0, tileHeight = 0, columns = 0;
};

class Tilemap : public Component {
  public:
    // Sets the bounds and clears every cell. `tileKinds` tiles are available, ids 0 .. n-1.
    void setSize(BoundsInt bounds, std::uint32_t tileKinds);
    // Puts tile `id` in cell (i, j) of the block, or clears it with kNoTile.
    void setTile(int i, int j, std::int64_t id);
    static constexpr std::int64_t kNoTile = -1;

    BoundsInt cellBounds() const { return bounds_; }
    // The tile in cell (i, j) of the block, or nullptr when empty or outside.
    const Tile* tileAt(int i, int j) const;
    bool hasTile(int i, int j) const { return tileAt(i, j) != nullptr; }
    // The tiles of the block inside `bounds`, one per cell, index i + j * width; empty cells null.
    std::vector<const Tile*> getTilesBlock(const BoundsInt& bounds) const;

    TileSheet sheet;
    int drawOrder = 0;  // lower draws first

  private:
    BoundsInt bounds_;
    std::vector<Tile> kinds_;
    std::vector<std::int32_t> cells_;  // index into kinds_, -1 empty
};

}  // namespace engine
