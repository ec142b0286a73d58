#pragma once
// Levels: TMX maps turned into object trees. "Levels/<name>" is <root>/Levels/<name>.tmx; its
// tree is a root object named <name> with one child per tile layer, each carrying a Tilemap and
// a TilemapRenderer (drawn in layer order), and the first layer also the collider tag and a
// TilemapCollider. Cell (i, j) of a layer's block is TMX column i, row height - 1 - j (TMX rows
// run top down, the block's bottom up), and the block's origin is kLevelCellOrigin, so with the
// root at (0.5, 0.5) cell (i, j) is centred on world (i - 22, j - 32). The map's background
// colour, if it has one, is a MapBackground on the root covering the map. The map property
// "outsideTile", a gid of the first layer's tile set, is the tile that layer shows beyond the
// map's edge (TilemapRenderer::outsideTile).

#include <functional>
#include <string>

#include "engine/core/tilemap.h"

namespace engine {

class Assets;
class GameObject;
class World;
struct TmxMap;

inline constexpr Vec3Int kLevelCellOrigin{-23, -33, 0};
inline constexpr const char* kLevelPathPrefix = "Levels/";

// A program's own rules for its levels, checked on each level built from a file: the first
// rule the tree breaks, as a phrase, or empty. `path` is the level's resource path.
using LevelRules = std::function<std::string(const GameObject& level, const std::string& path)>;

// Registers the resolver that builds "Levels/<name>" templates from the assets' TMX files.
// Parsed maps are cached by `assets`, which must outlive the world's use of the resolver. A
// level that breaks `rules` is not built: the error names the file and the rule.
void addLevelResolver(World& world, Assets& assets, std::string colliderTag, LevelRules rules = {});

// Builds the tree of a parsed map. nullptr, with `error` naming the problem, when the map cannot
// be shown (no tile layer, a layer mixing tile sets, a tile set picture outside the assets, an
// outside tile of no tile set).
GameObject* buildLevel(World& world, const Assets& assets, const TmxMap& map,
                       const std::string& name, const std::string& colliderTag, std::string& error);

}  // namespace engine
