#pragma once
// Reader for Tiled's TMX maps: orthogonal, finite, CSV tile layers, tilesets embedded in the
// map. Never throws and never trusts its input: every problem comes back as one line naming
// the file and what is wrong. Only top-level tile layers are read; object groups, image layers
// and group layers are skipped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct TmxTileset {
    int firstGid = 0;
    std::string name;
    int tileWidth = 0, tileHeight = 0, tileCount = 0, columns = 0;
    std::string imagePath;  // resolved against the TMX file's folder
    int imageWidth = 0, imageHeight = 0;
};

struct TmxLayer {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint32_t> gids;  // row-major, TMX row 0 (top) first, flip bits cleared
};

struct TmxMap {
    int width = 0, height = 0, tileWidth = 0, tileHeight = 0;
    std::string backgroundColor;  // as written, e.g. "#261630"; empty when absent
    std::vector<std::pair<std::string, std::string>> properties;  // the map's own, in file order
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayer> layers;  // tile layers in file order

    // The value of the map property `name`, or nothing.
    std::optional<std::string> property(std::string_view name) const;
};

struct TmxResult {
    std::optional<TmxMap> map;
    std::string error;  // empty on success
    explicit operator bool() const { return map.has_value(); }
};

// Largest map or layer accepted, in tiles; bigger sizes are reported as errors.
inline constexpr std::int64_t kTmxMaxTiles = std::int64_t{1} << 20;
// Largest file loadTmx reads.
inline constexpr std::int64_t kTmxMaxFileBytes = std::int64_t{64} << 20;

// Reads and parses the TMX file at `path`.
TmxResult loadTmx(const std::string& path);

// Parses TMX bytes; `pathForMessages` names the file in errors and anchors image paths.
TmxResult parseTmx(std::string_view xml, const std::string& pathForMessages);

}  // namespace engine
