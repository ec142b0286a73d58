/*
 * Splits the text into lines and keeps one per GUID. pickMappings walks the lines and does the
 * bookkeeping, while guidOf judges a single line and returns its GUID as the lookup key. The work
 * runs on views into the caller's text, which must stay alive and unchanged during the call; the
 * kept lines are copied out.
 */
#include "engine/input/controller_mappings.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace engine {

namespace {

constexpr std::string_view kPlatformField = "platform:";
constexpr std::size_t kGuidLength = 32;

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "GUID,name,mapping...,platform:Linux,": the GUID, or empty when the line is not this
// platform's mapping.
std::string_view guidOf(std::string_view line, std::string_view platform) {
    const std::size_t comma = line.find(',');
    // A first comma at 31 or 33, or none at all, fails the length test; the second comma shows
    // that the name field is closed.
    if (comma != kGuidLength || line.find(',', comma + 1) == std::string_view::npos) return {};
    const std::string_view guid = line.substr(0, comma);
    if (!std::all_of(guid.begin(), guid.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return {};
    const std::size_t at = line.find(kPlatformField);
    if (at == std::string_view::npos) return {};
    std::string_view named = line.substr(at + kPlatformField.size());
    named = named.substr(0, named.find(','));
    return sameIgnoringCase(named, platform) ? guid : std::string_view{};
}

}  // namespace

PickedMappings pickMappings(std::string_view text, std::string_view platform) {
    PickedMappings out;
    // The keys view `text`, not out.lines, so replacing a stored line leaves them valid.
    std::unordered_map<std::string_view, std::size_t> slotOfGuid;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // May land one past the end: for "ab" without a newline, end is 2 and pos becomes 3, which
        // stops the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::string_view guid = guidOf(line, platform);
        if (guid.empty() || line.find('\0') != std::string_view::npos) {
            ++out.skipped;
            continue;
        }
        if (const auto it = slotOfGuid.find(guid); it != slotOfGuid.end()) {
            out.lines[it->second] = std::string(line);  // a later mapping of a pad wins
            continue;
        }
        // Tested after the duplicate lookup, so a full list still takes replacements, and the loop
        // goes on so that later lines can make them.
        if (out.lines.size() == kMaxMappings) {
            out.capped = true;
            continue;
        }
        slotOfGuid.emplace(guid, out.lines.size());
        out.lines.emplace_back(line);
    }
    return out;
}

}  // namespace engine
