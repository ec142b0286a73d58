#pragma once
// Gamepad mappings from a player's or the game's gamecontrollerdb.txt, picked before SDL sees
// them: the file is read up to a cap, each line is looked at once, only this platform's lines
// are kept, and of several lines for one pad the last wins. SDL's own file reader adds line by
// line into a list it searches each time, which grows with the square of the file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PickedMappings {
    std::vector<std::string> lines;  // one per pad, in the order the pads first appear
    int skipped = 0;                 // lines that were not a mapping for this platform
    bool capped = false;             // more pads than kMaxMappings: the rest were left out
};

inline constexpr std::size_t kMaxMappingFileBytes = 1 << 20;  // the community file is ~600 KiB
inline constexpr std::size_t kMaxMappings = 4096;

// The mappings in `text` for `platform` (as SDL_GetPlatform names it: "Linux", "Windows", ...).
PickedMappings pickMappings(std::string_view text, std::string_view platform);

}  // namespace engine
