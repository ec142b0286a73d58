#include "presentation/art_scale.h"

#include <cmath>

namespace flagrunner {

int artScaleFor(float cellPixels) {
    const float wanted = cellPixels / kArtPixelsPerCell;
    if (!(wanted > 1)) return 1;
    // Between k and k + 1 the boundary is their geometric mean: 2.81 goes to 3, 1.33 to 1.
    const int k = static_cast<int>(std::floor(wanted));
    return wanted * wanted >= static_cast<float>(k) * static_cast<float>(k + 1) ? k + 1 : k;
}

float wholePixelCellSize(float cellSize, float pixelsPerUnit) {
    if (!(cellSize > 0) || !(pixelsPerUnit > 0)) return cellSize;
    const int scale = artScaleFor(cellSize * pixelsPerUnit);
    return static_cast<float>(scale) * kArtPixelsPerCell / pixelsPerUnit;
}

}  // namespace flagrunner
