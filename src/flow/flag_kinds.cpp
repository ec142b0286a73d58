/*
 * Looks flag kinds up by tag or letter in one small table, names a placed flag, and counts what is
 * left by searching the world for each kind's tag.
 */
#include "flow/flag_kinds.h"

#include "engine/core/world.h"

namespace flagrunner {

const FlagKind* flagKindOf(std::string_view tag) {
    for (const FlagKind& kind : kFlagKinds)
        if (tag == kind.tag) return &kind;
    return nullptr;
}

const FlagKind* flagKindWithCode(std::string_view code) {
    for (const FlagKind& kind : kFlagKinds)
        if (code == kind.code) return &kind;
    return nullptr;
}

std::string flagName(const FlagKind& kind, int number) {
    // Only the normal kind, with 8 a round, gets its number appended; the others ignore it.
    return kind.perRound > 1 ? kind.tag + std::to_string(number) : kind.tag;
}

int flagsLeft(const engine::World& world) {
    int n = 0;
    for (const FlagKind& kind : kFlagKinds)
        n += static_cast<int>(world.findAllWithTag(kind.tag).size());
    return n;
}

}  // namespace flagrunner
