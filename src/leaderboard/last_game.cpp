/*
 * Keeps at most one finished game in a slot that is made as a world service on first use; leaving
 * another game replaces it, and taking it empties the slot.
 */
#include "leaderboard/last_game.h"

#include "engine/core/world.h"

namespace flagrunner {

namespace {
struct LastGameSlot {
    std::optional<LastGame> game;
};

LastGameSlot& slot(engine::World& world) {
    if (LastGameSlot* s = world.service<LastGameSlot>()) return *s;
    return world.setService(std::make_shared<LastGameSlot>());
}
}  // namespace

void leaveLastGame(engine::World& world, const LastGame& game) {
    slot(world).game = game;
}

std::optional<LastGame> takeLastGame(engine::World& world) {
    std::optional<LastGame> game;
    std::swap(game, slot(world).game);
    return game;
}

}  // namespace flagrunner
