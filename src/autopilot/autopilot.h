#pragma once
// Autopilot: plays the game through the player's own controls. Every frame of play it reads
// the maze, the cars, the rocks and the flags, asks the route planner for the next turn and
// presses and releases the direction and smoke buttons with the same handlers a finger or a
// key uses. It never moves a car or touches the game's state. Outside play it does nothing.

#include <array>
#include <cstdint>

#include "autopilot/maze_grid.h"
#include "autopilot/route_planner.h"
#include "autopilot/situation.h"
#include "engine/core/component.h"

namespace engine {
class Tilemap;
}

namespace flagrunner {

class Settings;
class UI;
class Move;

class Autopilot : public engine::Component {
  public:
    static constexpr int kReplanFrames = 3;      // plan again this often between cell centres
    static constexpr float kStunDelayCells = 5;  // a stunned hunter stays put about this long
    // With no flag taken for this long the autopilot starts to give up safety margin, a cell
    // more every kRiskGrowth seconds, up to kMaxRisk.
    static constexpr float kPatience = 30, kRiskGrowth = 10, kMaxRisk = 4;
    // A car that keeps deciding in the same few cells is shuttling: the first time it gives up
    // all the margin it may, the second time (or with no flag taken for kLastResort seconds)
    // it goes for the nearest flag whatever the hunters do, until a flag is taken.
    static constexpr float kLastResort = 150;
    static constexpr int kShuttleWindow = 24;  // the cells of the last decisions looked at
    static constexpr int kShuttleCells = 3;    // this few different ones among them: shuttling

    void update() override;
    // Decides as ever but presses nothing: what the autopilot would do in someone else's game
    // (the leaderboard's server asks, to tell the autopilot's play from a person's).
    void watchOnly() { pressesButtons_ = false; }
    // Whether it has the player's controls.
    bool drives() const { return enabled && pressesButtons_; }

    // What it decided last, for tests and the soak report.
    const autopilot::Decision& lastDecision() const { return decision_; }
    int plansMade() const { return plans_; }

  private:
    void readSituation(const Settings& settings, const Move& car);
    void press(UI& ui, int direction);
    void pressSmoke(UI& ui, bool down);
    float huntersPace(float speedPerFrame) const;
    void noteDecisionCell(int cell);
    bool shuttling() const;

    autopilot::MazeGrid grid_;
    autopilot::RoutePlanner planner_;
    autopilot::Situation situation_;
    autopilot::Decision decision_;
    const engine::Tilemap* gridSource_ = nullptr;
    int gridRound_ = 0;
    engine::Vec2 lastDestination_{1e9f, 1e9f};
    int framesSincePlan_ = 0;
    int plans_ = 0;
    bool smokeHeld_ = false;
    bool pressesButtons_ = true;
    std::size_t flagsLeft_ = 0;
    double lastFlagTime_ = 0;
    std::array<int, kShuttleWindow> recentCells_{};
    int recentCount_ = 0;  // decisions noted, up to the window
    int recentNext_ = 0;
    int shuttles_ = 0;  // times it was found shuttling since the last flag
};

}  // namespace flagrunner
