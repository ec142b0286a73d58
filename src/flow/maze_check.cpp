/*
 * Decides whether a built maze can be played, answering with the first broken rule as a phrase or
 * with an empty string. mazeRules works out the kind of round from the level's path, finds the
 * first tile layer among the level's direct children and hands it to mazeFault with that round's
 * positions. mazeFault then runs its checks in a fixed order, because later ones lean on earlier
 * ones: the flood fill starts from a car cell already proved free, and the flag count reuses the
 * cells the fill reached.
 */
#include "flow/maze_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "flow/flag_kinds.h"
#include "flow/maze_cells.h"
#include "flow/settings.h"

namespace flagrunner {

namespace {

constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// A view of the wall layer in block cells. It keeps a reference to the tilemap, so it must not
// outlive it, and reads the size once.
class Cells {
  public:
    explicit Cells(const engine::Tilemap& walls) : walls_(walls) {
        const engine::BoundsInt b = walls.cellBounds();
        width_ = b.size.x;
        height_ = b.size.y;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool onMap(int i, int j) const { return i >= 0 && j >= 0 && i < width_ && j < height_; }
    // A cell off the map counts as not free, so callers may ask about neighbours of edge cells
    // without a bounds test of their own.
    bool isFree(int i, int j) const { return onMap(i, j) && !walls_.hasTile(i, j); }
    // The block cell of a world position.
    static int column(const engine::Vec3& p) {
        // Rounded to the nearest whole number before the shift, so the car start (0, -22) becomes
        // block cell (22, 10).
        return static_cast<int>(std::lround(p.x)) + kCellOriginX;
    }
    static int row(const engine::Vec3& p) {
        return static_cast<int>(std::lround(p.y)) + kCellOriginY;
    }

  private:
    const engine::Tilemap& walls_;
    int width_ = 0, height_ = 0;
};

std::string at(int i, int j) {
    // Built up in place: GCC 12 at -O3 reports a false -Wrestrict for "(" + std::string.
    std::string out(1, '(');
    // The reverse shift of column() and row(): faults are reported in world cells, the units the
    // position tables use.
    out += std::to_string(i - kCellOriginX);
    out += ", ";
    out += std::to_string(j - kCellOriginY);
    out += ')';
    return out;
}

bool inWindow(int i, int j) {
    return i >= kWindowFirstColumn && i <= kWindowLastColumn && j >= kWindowFirstRow &&
           j <= kWindowLastRow;
}

}  // namespace

std::string mazeFault(const engine::Tilemap& walls, const std::string& layerName,
                      const std::vector<engine::Vec3>& carStarts,
                      const std::vector<engine::Vec3>& rockCells, int flagsNeeded) {
    if (layerName != "Walls")
        return "it has no Walls layer (its first tile layer is '" + layerName + "')";
    const Cells cells(walls);
    int freeCount = 0;
    for (int j = 0; j < cells.height(); ++j) {
        for (int i = 0; i < cells.width(); ++i) {
            if (!cells.isFree(i, j)) continue;
            if (!inWindow(i, j)) return "it is open outside the driving window, at " + at(i, j);
            ++freeCount;
        }
    }
    for (const engine::Vec3& p : carStarts)
        if (!cells.isFree(Cells::column(p), Cells::row(p)))
            return "the car start " + at(Cells::column(p), Cells::row(p)) + " is not free";
    for (const engine::Vec3& p : rockCells)
        if (!cells.isFree(Cells::column(p), Cells::row(p)))
            return "the rock cell " + at(Cells::column(p), Cells::row(p)) + " is not free";

    // Every free cell is reachable from the player's start.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(cells.width() * cells.height()), 0);
    // Row by row; valid only for cells on the map.
    auto index = [&](int i, int j) { return static_cast<std::size_t>(j * cells.width() + i); };
    std::vector<std::pair<int, int>> queue;
    if (!carStarts.empty()) {
        const int i = Cells::column(carStarts.front()), j = Cells::row(carStarts.front());
        queue.push_back({i, j});
        seen[index(i, j)] = 1;
    }
    // Breadth first. Nothing is taken off the queue, head just moves along it, so at the end it
    // lists each reached cell once.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        // A copy, not a reference: push_back below may move the queue's storage.
        const auto [i, j] = queue[head];
        for (const auto& s : kSteps) {
            const int ni = i + s[0], nj = j + s[1];
            // isFree must come first, since it keeps off-map cells away from index().
            if (!cells.isFree(ni, nj) || seen[index(ni, nj)]) continue;
            seen[index(ni, nj)] = 1;
            queue.push_back({ni, nj});
        }
    }
    // Both numbers count free cells once each, so a difference means some were not reached. With
    // no car starts the queue is empty and the first free cell is reported.
    if (static_cast<int>(queue.size()) != freeCount) {
        for (int j = 0; j < cells.height(); ++j)
            for (int i = 0; i < cells.width(); ++i)
                if (cells.isFree(i, j) && !seen[index(i, j)])
                    return "the free cell " + at(i, j) + " cannot be reached from the car's start";
    }

    // Flags stand off the cars' and rocks' cells and their neighbours.
    auto nearAny = [](int i, int j, const std::vector<engine::Vec3>& list) {
        // Steps along the grid: the cell itself is 0 and its four side neighbours 1, while a
        // diagonal neighbour is 2 and may hold a flag. Settings::setFlags leaves out the same
        // cross.
        return std::any_of(list.begin(), list.end(), [&](const engine::Vec3& p) {
            return std::abs(Cells::column(p) - i) + std::abs(Cells::row(p) - j) <= 1;
        });
    };
    // The whole rock table is held against the maze although a round draws only some of it, so the
    // count holds whichever rocks are drawn.
    int flagCells = 0;
    for (const auto& [i, j] : queue)
        if (!nearAny(i, j, carStarts) && !nearAny(i, j, rockCells)) ++flagCells;
    if (flagCells < flagsNeeded)
        return "only " + std::to_string(flagCells) + " cells are free for its " +
               std::to_string(flagsNeeded) + " flags";
    return {};
}

std::string mazeRules(const engine::GameObject& level, const std::string& path) {
    const int kind = Settings::roundKindOfLevel(path);
    if (kind == 0) return {};  // not one of the rounds' mazes
    const engine::Tilemap* walls = nullptr;
    std::string layerName;
    for (const engine::GameObject* child : level.children()) {
        // If no child has a tilemap, the last assignment leaves walls null, which the test after
        // the loop relies on.
        if ((walls = child->getComponent<engine::Tilemap>())) {
            layerName = child->name;
            break;
        }
    }
    if (!walls) return "it has no tile layer";
    const auto& layers = level.children();
    if (std::none_of(layers.begin(), layers.end(),
                     [](const engine::GameObject* l) { return l->name == "Ground"; }))
        return "it has no Ground layer (the road it draws)";
    return mazeFault(*walls, layerName, Settings::carStarts(), Settings::authoredRockTable(kind),
                     kFlagsPerRound);
}

}  // namespace flagrunner
