#pragma once
// RoutePlanner: the autopilot's choice of the next turn. It works out, for every cell, how soon
// any hunter could be there, then searches outward from the cell where the car next decides,
// entering only cells the car reaches well before every hunter, and heads for the nearest flag
// (the special flag counts as nearer). With no safe way to a flag it keeps to the side with the
// most safe room, holding its direction while another side is only a little roomier, so that
// it does not turn back at every cell. It lays smoke when a hunter closes in from behind. Its
// buffers are kept from one call to the next, so planning does not allocate once they have
// grown to the maze's size.

#include <cstdint>
#include <vector>

#include "autopilot/maze_grid.h"
#include "autopilot/situation.h"

namespace flagrunner::autopilot {

class RoutePlanner {
  public:
    static constexpr float kSafetyMargin = 1.6f;       // cells the car must keep ahead of a hunter
    static constexpr float kDoublingFlagBonus = 4;     // a flag that doubles all later flags
    static constexpr float kFuelFlagBonus = 1;         // a flag that pays the fuel left
    static constexpr int kSmokeRange = 3;              // a hunter this close behind gets smoke
    static constexpr float kSmokeFuelReserve = 12.5f;  // a smoke screen costs 12
    static constexpr float kTurnBackCost = 0.5f;       // cells: of two equal flags, the one ahead

    Decision decide(const MazeGrid& grid, const Situation& s);

    // How soon (in the player's cells) the nearest hunter can reach a cell after the last
    // decide(); a large number where none can. For tests.
    float hunterTime(int cell) const { return hunterTime_[static_cast<std::size_t>(cell)]; }

  private:
    void markBlocked(const MazeGrid& grid, const Situation& s);
    void fillHunterTimes(const MazeGrid& grid, const Situation& s, int carCell, int destCell);
    void searchFromDestination(const MazeGrid& grid, int destCell, float startTime, float margin);
    int bestFlagDirection(const MazeGrid& grid, const Situation& s, int ahead) const;
    int roomiestDirection(const MazeGrid& grid, int ahead) const;
    int leastBadDirection(const MazeGrid& grid, int destCell, float startTime) const;

    std::vector<std::uint8_t> blocked_;  // walls, rocks and parked hunters
    std::vector<float> hunterTime_;
    std::vector<std::int32_t> steps_;     // hunter search: cells from its next cell
    std::vector<std::int32_t> reach_;     // car search: cells from the decision cell, -1 unseen
    std::vector<std::int8_t> firstStep_;  // car search: the first turn toward the cell
    std::vector<std::int32_t> queue_;
    bool closeBehind_ = false;  // a hunter a few cells behind the car, closing in
};

}  // namespace flagrunner::autopilot
