#pragma once
// Where a maze's tile grid sits in the world: block cell (i, j) of every maze's tilemap is the
// world cell (i - kCellOriginX, j - kCellOriginY), one world unit a cell.

namespace flagrunner {

inline constexpr int kCellOriginX = 22;
inline constexpr int kCellOriginY = 32;

}  // namespace flagrunner
