#pragma once
// FNV-1a over bytes: a cheap 32-bit checksum that catches flipped, lost or cut characters in
// the files the game writes (preferences, replays). Not for anything an attacker controls.

#include <cstdint>
#include <string_view>

namespace engine {

constexpr std::uint32_t fnv1a(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace engine
