#pragma once
// The maze view's art on whole pixels: every pixel of the art (kArtPixelsPerCell to a maze
// cell) takes the same whole number of screen pixels, 2, 3, 4 ..., the one nearest (by ratio)
// to the size a layout would like its cells; the view then shows as many cells as fit at it.
// Nearest sampling at any other scale draws some art pixels a screen pixel wider than others.

namespace flagrunner {

inline constexpr float kArtPixelsPerCell = 32;

// Screen pixels per art pixel for cells of about `cellPixels` screen pixels: at least 1.
int artScaleFor(float cellPixels);

// The cell size, in canvas units of `pixelsPerUnit` screen pixels, nearest to `cellSize` at
// which an art pixel is a whole number of screen pixels.
float wholePixelCellSize(float cellSize, float pixelsPerUnit);

}  // namespace flagrunner
