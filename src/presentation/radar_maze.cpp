/*
 * Swaps the radar's sprite when the round number changes, deriving its path from the level's path.
 */
#include "presentation/radar_maze.h"

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "flow/settings.h"

namespace flagrunner {

std::string RadarMaze::picturePath(int round) {
    const std::string level = Settings::levelPath(round);
    // Without a slash, find gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    return "Radar/" + level.substr(level.find('/') + 1);
}

void RadarMaze::update() {
    const Settings* s = Settings::control.get();
    if (!s || s->Round == round_) return;
    // Recorded before the lookups, so a missing image or asset service isn't tried again until the
    // next round.
    round_ = s->Round;
    auto* image = gameObject().getComponent<engine::Image>();
    engine::Assets* assets = world().service<engine::Assets>();
    if (image && assets) image->sprite = assets->sprite(picturePath(round_));
}

}  // namespace flagrunner
