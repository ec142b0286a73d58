#pragma once
// mazeFault: what a round's maze must give the game, checked once it is built: a wall layer
// named Walls, closed (no free cell outside the driving window), the car starts and the rock
// cells free, every free cell reachable from the player's start, and room for the flags away
// from cars and rocks. Without this a broken maze plays on silently: the ground becomes the
// walls, or a round can never end.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/tilemap.h"

namespace flagrunner {

// The first rule the maze breaks, as a phrase ("the car start (0, -22) is a wall"), or empty.
std::string mazeFault(const engine::Tilemap& walls, const std::string& layerName,
                      const std::vector<engine::Vec3>& carStarts,
                      const std::vector<engine::Vec3>& rockCells, int flagsNeeded);

// The game's rules for a level built from a file (engine::LevelRules): the maze of a round
// is checked with that round's car starts and rock table.
std::string mazeRules(const engine::GameObject& level, const std::string& path);

}  // namespace flagrunner
