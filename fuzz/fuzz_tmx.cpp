// libFuzzer target for the maze reader: any bytes must come back as a map or as one error line
// naming the file, never a crash, a hang or a huge allocation. A map that is accepted must hold
// what the level builder relies on: layers the map's size with exactly width x height tiles, and
// every tile either empty or inside one tile set.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/assets/tmx_map.h"

namespace {

constexpr const char* kPath = "Levels/fuzz.tmx";

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz_tmx: %s\n", what);
    std::abort();
}

bool inSomeTileset(const engine::TmxMap& map, std::uint32_t gid) {
    for (const engine::TmxTileset& t : map.tilesets) {
        const auto first = static_cast<std::uint32_t>(t.firstGid);
        if (gid >= first && gid - first < static_cast<std::uint32_t>(t.tileCount)) return true;
    }
    return false;
}

void checkMap(const engine::TmxMap& map) {
    if (map.width < 1 || map.height < 1 ||
        std::int64_t{map.width} * map.height > engine::kTmxMaxTiles)
        broken("accepted a map size out of range");
    if (map.tileWidth < 1 || map.tileHeight < 1) broken("accepted an empty tile size");
    for (const engine::TmxTileset& t : map.tilesets) {
        if (t.firstGid < 1 || t.tileCount < 1 || t.columns < 1 || t.tileWidth < 1 ||
            t.tileHeight < 1 || t.imagePath.empty())
            broken("accepted a tile set with an empty field");
        if (std::int64_t{t.firstGid} + t.tileCount - 1 > 0x0FFFFFFF)
            broken("accepted gids that reach the flag bits");
    }
    for (const engine::TmxLayer& layer : map.layers) {
        if (layer.width != map.width || layer.height != map.height)
            broken("accepted a layer whose size is not the map's");
        if (layer.gids.size() != static_cast<std::size_t>(layer.width) * layer.height)
            broken("accepted a layer with the wrong number of tiles");
        for (std::uint32_t gid : layer.gids) {
            if (gid & 0xF0000000u) broken("left flip bits in a gid");
            if (gid != 0 && !inSomeTileset(map, gid)) broken("accepted a gid no tile set holds");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const engine::TmxResult result = engine::parseTmx(xml, kPath);
    if (result) {
        if (!result.error.empty()) broken("a map came back with an error");
        checkMap(*result.map);
    } else {
        const std::string_view error = result.error;
        if (!error.starts_with(kPath) ||
            !error.substr(std::string_view(kPath).size()).starts_with(": "))
            broken("an error that does not name the file");
        if (error.find('\n') != std::string_view::npos) broken("an error of more than one line");
    }
    return 0;
}
