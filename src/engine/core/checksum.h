#pragma once
// FNV-1a over bytes: a cheap 32-bit checksum that catches flipped, lost or cut characters in
// the files the game writes (preferences, replays). Not for anything an attacker controls.

#include <cstdint>
#include <string_view>

namespace engine {

inline constexpr std::uint32_t kFnv1aStart = 2166136261u;

// `h` carries the sum of what came before, so a long file can be summed piece by piece.
constexpr std::uint32_t fnv1a(std::string_view bytes, std::uint32_t h = kFnv1aStart) {
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace engine
