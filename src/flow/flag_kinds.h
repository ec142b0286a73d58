#pragma once
// The kinds of flag a round lays out, in the order their places are drawn (the order decides
// the seeded layout). Everything that tells one kind from another asks this table: laying out,
// the templates, the radar, the pickup, the car's look-ahead, the autopilot and the page's probe.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class World;
}

namespace flagrunner {

// What taking a flag does besides scoring it.
enum class FlagEffect {
    None,
    DoublesScores,  // this flag and every later one of the car's are worth twice as much
    FuelBonus,      // the fuel left is counted into the score
};

struct FlagKind {
    const char* tag;            // tag and, for a kind of one, object name
    const char* code;           // the pickup's one-letter kind
    const char* templ;          // the template it is built from
    const char* picture;        // its sprite
    const char* sound;          // played when it is taken
    engine::Color radarColour;  // its radar marker's: 3:1 or more against the radar's panel
    const char* radarPicture;   // its radar marker's picture
    bool radarBlinks;           // whether that marker blinks
    int perRound;               // how many each round lays out
    bool reseedsEachDraw;       // seed the generator from the clock before each draw
    FlagEffect effect;
};

inline constexpr std::array<FlagKind, 3> kFlagKinds{{
    {"Flag",
     "F",
     "Prefabs/Flag",
     "Sprites/Flag",
     "normalFlagGet",
     {1, 0.92f, 0.1f, 1},
     "MarkerFlag",
     false,
     8,
     true,
     FlagEffect::None},
    {"FlagL",
     "L",
     "Prefabs/FlagL",
     "Sprites/FlagL",
     "specialFlagGet",
     {0.353f, 1, 0.45f, 1},
     "MarkerFlagL",
     false,
     1,
     false,
     FlagEffect::FuelBonus},
    {"FlagS",
     "S",
     "Prefabs/FlagS",
     "Sprites/FlagS",
     "specialFlagGet",
     {1, 0.667f, 1, 1},
     "MarkerFlagS",
     true,
     1,
     false,
     FlagEffect::DoublesScores},
}};

inline constexpr const FlagKind& kNormalFlag = kFlagKinds[0];
inline constexpr const FlagKind& kLuckyFlag = kFlagKinds[1];
inline constexpr const FlagKind& kSpecialFlag = kFlagKinds[2];

// Flags laid out each round (ten).
inline constexpr int kFlagsPerRound = [] {
    int n = 0;
    for (const FlagKind& kind : kFlagKinds) n += kind.perRound;
    return n;
}();

// The kind of the object tagged `tag`; nullptr when it is no flag.
const FlagKind* flagKindOf(std::string_view tag);
// The kind whose pickup letter is `code`; nullptr for none.
const FlagKind* flagKindWithCode(std::string_view code);
// The name of a kind's flag `number` (1-based): "Flag3" for a kind of several, "FlagL" for one.
std::string flagName(const FlagKind& kind, int number);
// The flags still in the maze.
int flagsLeft(const engine::World& world);

}  // namespace flagrunner
