#pragma once
// Where a maze's tile grid sits in the world: block cell (i, j) of every maze's tilemap is the
// world cell (i - kCellOriginX, j - kCellOriginY), one world unit a cell.

namespace flagrunner {

inline constexpr int kCellOriginX = 22;
inline constexpr int kCellOriginY = 32;

// The driving window of every maze, in block cells: world x -15..16, y -27..28. A maze is
// closed: no free cell lies outside it.
inline constexpr int kWindowFirstColumn = 7, kWindowLastColumn = 38;
inline constexpr int kWindowFirstRow = 5, kWindowLastRow = 60;

}  // namespace flagrunner
