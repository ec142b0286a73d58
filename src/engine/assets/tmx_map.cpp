/*
 * Parses TMX map files into a TmxMap, refusing input outside the supported subset: orthogonal,
 * finite maps with embedded tilesets and uncompressed CSV layers. loadTmx reads the file and
 * parseTmx runs the XML parser, then parseMap reads the map's attributes, its tilesets and its
 * layers, in that order, because layers are checked against the map size and the tileset gid
 * ranges. The helpers return false and write a reason to an error string; callers put the
 * element's name in front where needed, and parseTmx adds the path. The result receives its map
 * only when all steps have succeeded.
 */
#include "engine/assets/tmx_map.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <pugixml.hpp>
#include <utility>

#include "engine/core/file_read.h"

namespace engine {
namespace {

constexpr int kMaxTileSize = 4096;
constexpr int kMaxImageSize = 1 << 16;
// Tiled keeps flip and rotation flags in the top four bits of a gid.
constexpr std::uint32_t kGidFlagBits = 0xF0000000u;
// The largest gid left once the four flag bits are taken away: 0x0FFFFFFF, or 268435455.
constexpr int kMaxGid = static_cast<int>(~kGidFlagBits);
constexpr std::size_t kMaxQuoted = 48;

// A byte as two lower-case hex digits.
std::string hexDigits(unsigned char byte) {
    static const char kHex[] = "0123456789abcdef";
    return {kHex[byte >> 4], kHex[byte & 15]};
}

// Quotes input text for a message, clipped so a huge attribute cannot flood the log, with
// control bytes written as \xNN so that an attribute holding "&#10;" keeps the message one line.
std::string quoted(std::string_view s) {
    std::string out = "'";
    // The limit counts input bytes, not output: 48 control bytes still come out as 192 characters.
    // The closing "..." shows that text was cut.
    for (char c : s.substr(0, kMaxQuoted)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            out += "\\x" + hexDigits(byte);
        else
            out += c;
    }
    return out + (s.size() > kMaxQuoted ? "...'" : "'");
}

// A character of the input as an error message can show it: control and non-ASCII bytes as hex.
std::string shownChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) return quoted(std::string(1, c));
    return "byte 0x" + hexDigits(byte);
}

// Reads one integer attribute in [min, max]; on failure writes the reason, starting with
// `what` (the element as the messages name it), to `error`.
bool readInt(const pugi::xml_node& node, const char* name, int min, int max, int& out,
             std::string& error, const std::string& what) {
    const pugi::xml_attribute attr = node.attribute(name);
    const std::string where = what + " ";
    // A missing attribute has its own message; without this test it would read as empty text and
    // be reported as a bad number.
    if (!attr) {
        error = where + "has no '" + name + "' attribute";
        return false;
    }
    const std::string_view text = attr.value();
    long long value = 0;
    // Parsing into a long long lets a value such as 5000000000 reach the range test below, which
    // can name the allowed limits; only numbers too big even for that end in the out_of_range
    // branch.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        error = where + name + " " + quoted(text) + " is out of range";
        return false;
    }
    // from_chars takes no leading space or '+' and stops at the first other character, so " 5",
    // "+5" and "5.0" are all refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        error = where + name + "=" + quoted(text) + " is not a whole number";
        return false;
    }
    if (value < min || value > max) {
        error = where + name + " " + std::string(text) + " is out of range " + std::to_string(min) +
                ".." + std::to_string(max);
        return false;
    }
    // The cast loses nothing, since value lies between two int limits. On any failure above, out
    // keeps its old value.
    out = static_cast<int>(value);
    return true;
}

// The folder part of a path, with its trailing slash ("" when there is none).
std::string folderOf(const std::string& path) {
    // Both slash kinds are accepted, as in resolvePath. Keeping the slash lets the caller join by
    // plain concatenation.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Joins a relative image path to the map's folder and folds "." and ".." lexically, so that
// "Levels/../Tiles/a.png" reads "Tiles/a.png".
std::string resolvePath(const std::string& mapPath, std::string_view source) {
    const bool absolute = !source.empty() && (source[0] == '/' || source[0] == '\\');
    const std::string joined =
        absolute ? std::string(source) : folderOf(mapPath) + std::string(source);
    // Tested on the joined path, because a relative source becomes rooted when the map's own path
    // is.
    const bool rooted = !joined.empty() && (joined[0] == '/' || joined[0] == '\\');
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find_first_of("/\\", start);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            // A ".." removes the folder before it. With nothing left to remove, a relative path
            // keeps it and a rooted one drops it: "Levels/../../a.png" becomes "../a.png", but
            // "/../a.png" becomes "/a.png". A kept ".." must not be popped by the next one, or two
            // steps up would cancel out.
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!rooted) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = rooted ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    return out;
}

bool parseTileset(const pugi::xml_node& node, const std::string& mapPath, TmxTileset& out,
                  std::string& error) {
    out.name = node.attribute("name").value();
    const std::string what = "tileset " + quoted(out.name);
    // Tested before the numbers, so that an external tileset gets this message and not a complaint
    // about attributes that sit in the other file.
    if (const pugi::xml_attribute source = node.attribute("source")) {
        error = "external tileset " + quoted(source.value()) +
                " is not supported (embed the tileset in the map)";
        return false;
    }
    if (!readInt(node, "firstgid", 1, kMaxGid, out.firstGid, error, what) ||
        !readInt(node, "tilewidth", 1, kMaxTileSize, out.tileWidth, error, what) ||
        !readInt(node, "tileheight", 1, kMaxTileSize, out.tileHeight, error, what) ||
        !readInt(node, "tilecount", 1, static_cast<int>(kTmxMaxTiles), out.tileCount, error,
                 what) ||
        !readInt(node, "columns", 1, static_cast<int>(kTmxMaxTiles), out.columns, error, what)) {
        return false;
    }
    // The last gid is firstGid + tileCount - 1 and must not reach into the flag bits, which
    // parseCsv clears from the values it reads. A set of 1 tile may start at 268435455; a set of 2
    // may not.
    if (out.firstGid > kMaxGid - out.tileCount + 1) {
        error = what + " has gids that run past " + std::to_string(kMaxGid);
        return false;
    }
    const pugi::xml_node image = node.child("image");
    if (!image) {
        error = what + " has no image (image-collection tilesets are not supported)";
        return false;
    }
    const std::string_view source = image.attribute("source").value();
    if (source.empty()) {
        error = what + " image has no 'source' attribute";
        return false;
    }
    if (!readInt(image, "width", 1, kMaxImageSize, out.imageWidth, error, what + " image") ||
        !readInt(image, "height", 1, kMaxImageSize, out.imageHeight, error, what + " image")) {
        return false;
    }
    out.imagePath = resolvePath(mapPath, source);
    // A source can fold away to nothing: ".." in the map "Levels/a.tmx" joins to "Levels/.." and
    // leaves an empty path.
    if (out.imagePath.empty() || out.imagePath == "/") {
        error = what + " image source " + quoted(source) + " names no file";
        return false;
    }
    return true;
}

const TmxTileset* tilesetHolding(const std::vector<TmxTileset>& tilesets, std::uint32_t gid) {
    for (const TmxTileset& t : tilesets) {
        const auto first = static_cast<std::uint32_t>(t.firstGid);
        // The order of the two tests matters: gid - first is unsigned and would wrap to a huge
        // number if gid were below first.
        if (gid >= first && gid - first < static_cast<std::uint32_t>(t.tileCount)) return &t;
    }
    return nullptr;
}

bool isSpace(char c) {
    // Unlike a simple blank test, this includes line ends, since CSV data usually breaks after
    // each row.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Parses "1,2,3\n4,..." into exactly `expected` gids with the flag bits cleared.
bool parseCsv(std::string_view text, std::size_t expected, std::vector<std::uint32_t>& gids,
              std::string& error) {
    // Reserve by what the text can hold, not by the declared size, so a small file that
    // claims a huge layer cannot make us allocate much.
    gids.reserve(std::min(expected, text.size() / 2 + 1));
    std::size_t i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && isSpace(text[i])) ++i;
    };
    skipSpace();
    if (i == text.size()) {
        error = "has no tile data";
        return false;
    }
    while (true) {
        skipSpace();
        const std::size_t tile = gids.size();
        // Also catches a trailing comma: after "1,2," the loop comes round at the end of the text
        // and reports an empty value at tile 2.
        if (i == text.size() || text[i] == ',') {
            error = "has an empty value at tile " + std::to_string(tile);
            return false;
        }
        std::uint64_t value = 0;
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
            // Checked after each digit, so value is at most 0xFFFFFFFF before the next
            // multiplication and cannot overflow 64 bits, however long the run of digits.
            if (value > 0xFFFFFFFFull) {
                error = "has a value too large for a gid at tile " + std::to_string(tile);
                return false;
            }
            ++i;
        }
        if (i == start) {
            error = "has a non-numeric value " + shownChar(text[i]) + " at tile " +
                    std::to_string(tile);
            return false;
        }
        // Stops at the first surplus value instead of collecting them all, so gids never grows
        // beyond expected.
        if (gids.size() == expected) {
            error = "has more than " + std::to_string(expected) + " tiles";
            return false;
        }
        // Flips and rotations are discarded: 2147483653 (0x80000005) is stored as 5, so the tile
        // is kept in its plain orientation. A value with nothing but flag bits becomes 0, an empty
        // cell.
        gids.push_back(static_cast<std::uint32_t>(value) & ~kGidFlagBits);
        skipSpace();
        if (i == text.size()) break;
        if (text[i] != ',') {
            error =
                "has an unexpected " + shownChar(text[i]) + " after tile " + std::to_string(tile);
            return false;
        }
        ++i;
    }
    if (gids.size() != expected) {
        error =
            "has " + std::to_string(gids.size()) + " tiles, expected " + std::to_string(expected);
        return false;
    }
    return true;
}

bool parseLayer(const pugi::xml_node& node, const TmxMap& map, TmxLayer& out, std::string& error) {
    out.name = node.attribute("name").value();
    const std::string label = "layer " + quoted(out.name) + " ";
    const int maxSide = static_cast<int>(kTmxMaxTiles);
    if (!readInt(node, "width", 1, maxSide, out.width, error, "layer " + quoted(out.name)) ||
        !readInt(node, "height", 1, maxSide, out.height, error, "layer " + quoted(out.name))) {
        return false;
    }
    // A layer must match the map cell for cell. As parseMap has already limited the map's area,
    // this also bounds the tile count expected below.
    if (out.width != map.width || out.height != map.height) {
        error = label + "is " + std::to_string(out.width) + "x" + std::to_string(out.height) +
                ", the map is " + std::to_string(map.width) + "x" + std::to_string(map.height);
        return false;
    }
    const pugi::xml_node data = node.child("data");
    if (!data) {
        error = label + "has no data";
        return false;
    }
    const std::string_view encoding = data.attribute("encoding").value();
    // An absent encoding attribute reads as empty text, and the message then speaks of XML tile
    // elements instead of quoting nothing.
    if (encoding != "csv") {
        error =
            label + "uses " +
            (encoding.empty() ? std::string("XML tile elements") : "encoding " + quoted(encoding)) +
            "; only CSV layers are supported";
        return false;
    }
    if (const pugi::xml_attribute compression = data.attribute("compression")) {
        error = label + "uses compression " + quoted(compression.value()) +
                "; only uncompressed CSV layers are supported";
        return false;
    }
    const std::size_t expected = static_cast<std::size_t>(out.width) * out.height;
    std::string why;
    if (!parseCsv(data.text().get(), expected, out.gids, why)) {
        error = label + why;
        return false;
    }
    // Each gid is checked here so that a bad one can be reported by its place: in a layer 5 wide,
    // k 7 is column 2, row 1, both counted from 0. The division is sound because readInt allows no
    // width below 1.
    for (std::size_t k = 0; k < out.gids.size(); ++k) {
        const std::uint32_t gid = out.gids[k];
        if (gid != 0 && tilesetHolding(map.tilesets, gid) == nullptr) {
            error = label + "tile " + std::to_string(k) + " (column " +
                    std::to_string(k % out.width) + ", row " + std::to_string(k / out.width) +
                    ") has gid " + std::to_string(gid) + ", which no tileset holds";
            return false;
        }
    }
    return true;
}

bool parseMap(const pugi::xml_node& node, const std::string& path, TmxMap& map,
              std::string& error) {
    const std::string_view orientation = node.attribute("orientation").value();
    // A map that gives no orientation is taken as orthogonal.
    if (!orientation.empty() && orientation != "orthogonal") {
        error = "orientation " + quoted(orientation) + " is not supported (only orthogonal)";
        return false;
    }
    if (node.attribute("infinite").as_int(0) != 0) {
        error = "infinite maps are not supported";
        return false;
    }
    const int maxSide = static_cast<int>(kTmxMaxTiles);
    if (!readInt(node, "width", 1, maxSide, map.width, error, "map") ||
        !readInt(node, "height", 1, maxSide, map.height, error, "map") ||
        !readInt(node, "tilewidth", 1, kMaxTileSize, map.tileWidth, error, "map") ||
        !readInt(node, "tileheight", 1, kMaxTileSize, map.tileHeight, error, "map")) {
        return false;
    }
    // The sides are limited one by one above, but their product can still be too large; it is
    // formed in 64 bits so that it cannot overflow before the comparison.
    if (static_cast<std::int64_t>(map.width) * map.height > kTmxMaxTiles) {
        error = "map of " + std::to_string(map.width) + "x" + std::to_string(map.height) +
                " tiles is larger than " + std::to_string(kTmxMaxTiles) + " tiles";
        return false;
    }
    map.backgroundColor = node.attribute("backgroundcolor").value();
    // Properties are kept in file order, repeats included; TmxMap::property returns the first
    // match.
    for (const pugi::xml_node& prop : node.child("properties").children("property"))
        map.properties.emplace_back(prop.attribute("name").value(),
                                    prop.attribute("value").value());
    for (const pugi::xml_node& child : node.children("tileset")) {
        TmxTileset tileset;
        if (!parseTileset(child, path, tileset, error)) return false;
        for (const TmxTileset& other : map.tilesets) {
            // Ranges are half open: 100 tiles from gid 1 cover 1 up to but not including 101. A
            // set starting at 101 passes, one starting at 100 overlaps. With no overlaps a gid has
            // at most one owner, so tilesetHolding can return its first hit.
            const std::int64_t a0 = tileset.firstGid, a1 = a0 + tileset.tileCount;
            const std::int64_t b0 = other.firstGid, b1 = b0 + other.tileCount;
            if (a0 < b1 && b0 < a1) {
                error = "tileset " + quoted(tileset.name) + " overlaps the gids of tileset " +
                        quoted(other.name);
                return false;
            }
        }
        map.tilesets.push_back(std::move(tileset));
    }
    // Layers are read in a second loop because parseLayer looks gids up in map.tilesets, which
    // must be complete wherever the tilesets stand among the elements.
    for (const pugi::xml_node& child : node.children("layer")) {
        TmxLayer layer;
        if (!parseLayer(child, map, layer, error)) return false;
        map.layers.push_back(std::move(layer));
    }
    return true;
}

}  // namespace

std::optional<std::string> TmxMap::property(std::string_view name) const {
    // Returns a copy. A property that exists with an empty value gives an empty string, not
    // nullopt.
    for (const auto& [key, value] : properties)
        if (key == name) return value;
    return std::nullopt;
}

TmxResult parseTmx(std::string_view xml, const std::string& pathForMessages) {
    TmxResult result;
    const auto fail = [&](const std::string& why) {
        result.error = pathForMessages + ": " + why;
        return result;
    };
    pugi::xml_document doc;
    static const char kEmpty[] = "";
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.empty() ? kEmpty : xml.data(), xml.size());
    if (!parsed) {
        return fail("XML parse error at offset " + std::to_string(parsed.offset) + ": " +
                    parsed.description());
    }
    const pugi::xml_node root = doc.document_element();
    // A document without any element yields a null node whose name is empty, so it is reported
    // here too.
    if (std::string_view(root.name()) != "map") {
        return fail("root element is " + quoted(root.name()) + ", expected 'map'");
    }
    // Filled apart from the result, so that a map that fails halfway is dropped and the caller
    // sees just the error.
    TmxMap map;
    std::string error;
    if (!parseMap(root, pathForMessages, map, error)) return fail(error);
    result.map = std::move(map);
    return result;
}

TmxResult loadTmx(const std::string& path) {
    TmxResult result;
    std::string bytes;
    // The size cap applies before any parsing. On failure the result goes back without a map, and
    // its error is what readFileCapped wrote there.
    if (!readFileCapped(path, static_cast<std::size_t>(kTmxMaxFileBytes), bytes, result.error))
        return result;
    return parseTmx(bytes, path);
}

}  // namespace engine
