/*
 * Picks the car's next turn by comparing two breadth-first searches: how soon hunters can be at
 * each cell, and how soon the car can. decide marks the blocked cells, fills the hunter times,
 * then searches from the destination cell until a flag or a roomy side turns up, and otherwise
 * takes the neighbour with the most slack. The steps pass their results through member buffers, so
 * their order matters: the flag and room choices read whatever the latest car search left.
 */
#include "autopilot/route_planner.h"

#include <algorithm>
#include <limits>

namespace flagrunner::autopilot {

namespace {
// A quarter of the largest float leaves room to add or subtract times and margins without reaching
// infinity.
constexpr float kNever = std::numeric_limits<float>::max() / 4;
constexpr float kLowMargin = 0.6f;   // when no way is safe with the full margin
constexpr int kEnoughRoom = 8;       // safe cells that make a side worth keeping to
constexpr float kKeepGoing = 1.25f;  // the side ahead counts this much more room
constexpr float kTurnBack = 0.75f;   // and the side behind this much less
constexpr float kAnyRisk = -kNever;  // a margin that lets the car into every open cell

int reverseOf(int d) {
    // Flipping the lowest bit pairs 0 with 1 and 2 with 3, so this depends on the order of
    // kDirections. Callers rule out -1 first.
    return d ^ 1;  // right and left, up and down
}
}  // namespace

// Both searches read blocked_, so this has to run before either.
void RoutePlanner::markBlocked(const MazeGrid& grid, const Situation& s) {
    const auto n = static_cast<std::size_t>(grid.cellCount());
    blocked_.resize(n);
    for (std::size_t c = 0; c < n; ++c) blocked_[c] = grid.isWall(static_cast<int>(c)) ? 1 : 0;
    auto block = [&](Vec2 p) {
        const int c = grid.cellAt(p);
        if (c != MazeGrid::kNone) blocked_[static_cast<std::size_t>(c)] = 1;
    };
    for (Vec2 rock : s.rocks) block(rock);
    for (const Hunter& h : s.hunters) {
        if (!h.parked) continue;
        // A parked hunter may stand between two centres, so the cell it is in and the one it was
        // heading for are both closed.
        block(h.position);
        block(h.next);
    }
}

// Searches from each moving hunter's next cell and keeps the earliest arrival of them all. Times
// are in cells driven by the player's car, the unit the car search counts in, so the two compare
// directly.
void RoutePlanner::fillHunterTimes(const MazeGrid& grid, const Situation& s, int carCell,
                                   int destCell) {
    const auto n = static_cast<std::size_t>(grid.cellCount());
    hunterTime_.assign(n, kNever);
    steps_.resize(n);
    queue_.resize(n);
    closeBehind_ = false;
    // The cell the car is leaving, one step back from its destination. Before the first trip there
    // is none, and no hunter counts as behind.
    const int fromCell =
        s.carDirection == Vec2{} ? MazeGrid::kNone : grid.cellAt(s.carDestination - s.carDirection);

    for (const Hunter& h : s.hunters) {
        if (h.parked) continue;
        const int start = grid.cellAt(h.next);
        if (start == MazeGrid::kNone) continue;
        std::fill(steps_.begin(), steps_.end(), -1);
        std::size_t head = 0, tail = 0;
        steps_[static_cast<std::size_t>(start)] = 0;
        queue_[tail++] = start;
        // A hunter whose next cell is the car's own still spreads from there; stopping at once
        // would make it look unable to reach anything else.
        while (head < tail) {
            const int c = queue_[head++];
            // It cannot drive through the player's car without hitting it: the cells beyond
            // are reached the long way round, or not at all.
            if ((c == carCell || c == destCell) && c != start) continue;
            for (int d = 0; d < 4; ++d) {
                const int nb = grid.neighbour(c, d);
                if (nb == MazeGrid::kNone || blocked_[static_cast<std::size_t>(nb)] ||
                    steps_[static_cast<std::size_t>(nb)] >= 0)
                    continue;
                steps_[static_cast<std::size_t>(nb)] = steps_[static_cast<std::size_t>(c)] + 1;
                queue_[tail++] = nb;
            }
        }
        const float lead = engine::distance(h.position, h.next);
        // The first `tail` queue entries are exactly the cells this hunter visited; the others
        // keep the time they had.
        for (std::size_t i = 0; i < tail; ++i) {
            const auto c = static_cast<std::size_t>(queue_[i]);
            // With a delay of 5, a lead of 0.5, 3 steps and a pace of 1.25, the hunter arrives
            // after 5 + 3.5 / 1.25 = 7.8 player cells.
            const float t = h.delayCells + (lead + static_cast<float>(steps_[c])) / h.pace;
            hunterTime_[c] = std::min(hunterTime_[c], t);
        }
        // The search began at the next cell, so the cell the hunter is still in gets its own time:
        // only the delay.
        const int here = grid.cellAt(h.position);
        if (here != MazeGrid::kNone)
            hunterTime_[static_cast<std::size_t>(here)] =
                std::min(hunterTime_[static_cast<std::size_t>(here)], h.delayCells);

        // A hunter is behind when it has fewer steps to the cell the car left than to the
        // destination, say 2 against 3. One that cannot reach the destination at all (-1) counts
        // as behind too. Stunned hunters draw no smoke.
        if (h.delayCells <= 0 && fromCell != MazeGrid::kNone) {
            const int behind = steps_[static_cast<std::size_t>(fromCell)];
            const int ahead =
                destCell == MazeGrid::kNone ? -1 : steps_[static_cast<std::size_t>(destCell)];
            if (behind >= 0 && behind <= kSmokeRange && (ahead < 0 || behind < ahead))
                closeBehind_ = true;
        }
    }
}

// The first visit to a cell is by a shortest way, so reach_ is written once per cell. Each cell
// takes over the first turn of the cell it was entered from, so a target gives the turn to make
// without walking its path back.
void RoutePlanner::searchFromDestination(const MazeGrid& grid, int destCell, float startTime,
                                         float margin) {
    const auto n = static_cast<std::size_t>(grid.cellCount());
    reach_.assign(n, -1);
    firstStep_.resize(n);
    queue_.resize(n);
    std::size_t head = 0, tail = 0;
    reach_[static_cast<std::size_t>(destCell)] = 0;
    firstStep_[static_cast<std::size_t>(destCell)] = -1;
    queue_[tail++] = destCell;
    while (head < tail) {
        const int c = queue_[head++];
        const int k = reach_[static_cast<std::size_t>(c)] + 1;
        const float arrival = startTime + static_cast<float>(k);
        for (int d = 0; d < 4; ++d) {
            const int nb = grid.neighbour(c, d);
            if (nb == MazeGrid::kNone) continue;
            const auto i = static_cast<std::size_t>(nb);
            // With startTime 0.5 and margin 1.6, a cell two steps out is reached at 2.5 and
            // entered only if the soonest hunter needs more than 4.1. Going around closed cells
            // this way keeps the whole path within the margin, not just its end.
            if (blocked_[i] || reach_[i] >= 0 || hunterTime_[i] <= arrival + margin) continue;
            reach_[i] = k;
            firstStep_[i] = c == destCell ? static_cast<std::int8_t>(d)
                                          : firstStep_[static_cast<std::size_t>(c)];
            queue_[tail++] = nb;
        }
    }
}

int RoutePlanner::bestFlagDirection(const MazeGrid& grid, const Situation& s, int ahead) const {
    int best = -1;
    float bestScore = kNever;
    for (const FlagSpot& f : s.flags) {
        const int c = grid.cellAt(f.position);
        if (c == MazeGrid::kNone) continue;
        const int k = reach_[static_cast<std::size_t>(c)];
        if (k <= 0) continue;  // out of reach, or taken on arrival anyway
        const float bonus = f.effect == FlagEffect::DoublesScores ? kDoublingFlagBonus
                            : f.effect == FlagEffect::FuelBonus   ? kFuelFlagBonus
                                                                  : 0;
        const int first = firstStep_[static_cast<std::size_t>(c)];
        const float turnBack = ahead >= 0 && first == reverseOf(ahead) ? kTurnBackCost : 0;
        // A plain flag 6 cells ahead scores 6. A doubling flag 9 cells away behind the car scores
        // 9 - 4 + 0.5 = 5.5 and wins.
        const float score = static_cast<float>(k) - bonus + turnBack;
        if (score < bestScore) {
            bestScore = score;
            best = first;
        }
    }
    return best;
}

int RoutePlanner::roomiestDirection(const MazeGrid& grid, int ahead) const {
    // Safe cells counted by the first turn leading to them. A cell open to several sides counts
    // only for the one that got there first.
    int room[4] = {0, 0, 0, 0};
    for (int c = 0; c < grid.cellCount(); ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (reach_[i] > 0 && firstStep_[i] >= 0) ++room[firstStep_[i]];
    }
    // Room counted from one cell and from the next differs a little: without a preference for
    // going on, the car turns back at every centre between two sides of about the same room.
    float weighed[4];
    // With 20 cells ahead and 24 to one side, ahead weighs 25 and the car goes straight on; 24
    // cells behind weigh only 18.
    for (int d = 0; d < 4; ++d) {
        weighed[d] = static_cast<float>(room[d]);
        if (ahead < 0) continue;
        if (d == ahead) weighed[d] *= kKeepGoing;
        if (d == reverseOf(ahead)) weighed[d] *= kTurnBack;
    }
    int best = -1;
    // The threshold looks at the unweighted count, so 7 cells ahead do not pass although they
    // weigh 8.75. With no side large enough the result is -1.
    for (int d = 0; d < 4; ++d)
        if (room[d] >= kEnoughRoom && (best < 0 || weighed[d] > weighed[best])) best = d;
    return best;
}

// Looks one step out only and takes the open neighbour with the largest gap between the hunters'
// arrival and the car's, even a negative one. Gives -1 when all four are closed.
int RoutePlanner::leastBadDirection(const MazeGrid& grid, int destCell, float startTime) const {
    int best = -1;
    float bestSlack = -kNever;
    for (int d = 0; d < 4; ++d) {
        const int nb = grid.neighbour(destCell, d);
        if (nb == MazeGrid::kNone || blocked_[static_cast<std::size_t>(nb)]) continue;
        const float slack = hunterTime_[static_cast<std::size_t>(nb)] - (startTime + 1);
        if (slack > bestSlack) {
            bestSlack = slack;
            best = d;
        }
    }
    return best;
}

Decision RoutePlanner::decide(const MazeGrid& grid, const Situation& s) {
    Decision out;
    const int destCell = grid.cellAt(s.carDestination);
    // The buffers are indexed by cell, so a destination outside the grid has to stop here.
    if (destCell == MazeGrid::kNone || grid.cellCount() == 0) return out;
    const int carCell = grid.cellAt(s.carPosition);
    markBlocked(grid, s);
    fillHunterTimes(grid, s, carCell, destCell);
    const float startTime = engine::distance(s.carPosition, s.carDestination);

    out.smoke = closeBehind_ && !s.smokeArmed && s.fuel > kSmokeFuelReserve;
    const int ahead = directionIndex(s.carDirection);
    if (s.reckless) {
        // Hunters on the move no longer close any cell, but walls, rocks and parked hunters still
        // do. If no flag can be reached even so, the normal search below decides.
        searchFromDestination(grid, destCell, startTime, kAnyRisk);
        if (int d = bestFlagDirection(grid, s, ahead); d >= 0) {
            out.direction = d;
            out.towardFlag = true;
            return out;
        }
    }
    // A roomy side at the full margin comes before a flag at the low one. Risk is taken off both
    // and can make them negative: at risk 4 the full margin is -2.4, which admits cells a hunter
    // reaches almost 2.4 cells before the car.
    for (float margin : {kSafetyMargin, kLowMargin}) {
        searchFromDestination(grid, destCell, startTime, margin - s.risk);
        if (int d = bestFlagDirection(grid, s, ahead); d >= 0) {
            out.direction = d;
            out.towardFlag = true;
            return out;
        }
        if (int d = roomiestDirection(grid, ahead); d >= 0) {
            out.direction = d;
            return out;
        }
    }
    out.direction = leastBadDirection(grid, destCell, startTime);
    return out;
}

}  // namespace flagrunner::autopilot
