/*
 * Prepares what the scenes share, then hands their builders to the world. The font's characters
 * are requested first and only if the world has an asset service; the registrations go ahead
 * either way.
 */
#include "scenes/scenes.h"

#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "scenes/game_scene.h"
#include "scenes/layout_views.h"
#include "scenes/start_scene.h"

namespace {
// Every text the game draws (scores, rounds, menus, call-outs) is printable ASCII.
std::string printableAscii() {
    // Runs from space (32) through tilde (126), 95 characters in all.
    std::string all;
    for (char c = ' '; c <= '~'; ++c) all.push_back(c);
    return all;
}
}  // namespace

void registerScenes(engine::World& world) {
    if (auto* assets = world.service<engine::Assets>())
        assets->requireFontCharacters(printableAscii());
    registerDemoScene(world);
    flagrunner::registerGameScene(world);
    flagrunner::registerStartScene(world);
    flagrunner::registerLayoutViews(world);
}
