#pragma once
// OffscreenArrows: small red arrows at the maze view's edge, one for each red car just out of
// sight: it sits where the line from the view's centre to the car leaves the view and points
// along that line, in the nearest of eight directions (pixel art, so every one is whole art
// pixels), so that a hunter about to come round a corner of a small screen's view is no
// surprise. The same facts the radar shows; it changes no rule.

#include <array>

#include "engine/core/component.h"
#include "engine/core/find_cache.h"

namespace engine {
class Camera;
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace flagrunner {

class ScreenLayout;

class OffscreenArrows : public engine::Component {
  public:
    static constexpr std::size_t kMaxArrows = 5;  // a round's red cars, at most
    static constexpr float kNearCells = 8;        // beyond the view, how far a car still counts
    static constexpr float kArrowSide = 24;       // canvas units: the 8-pixel art three times
    static constexpr float kInset = 6;            // from the view's edge
    static constexpr std::size_t kDirections = 8;

    engine::Camera* camera = nullptr;
    const ScreenLayout* layout = nullptr;
    std::array<engine::Image*, kMaxArrows> arrows{};
    // The arrow's picture for each direction, counter-clockwise from east (E, NE, N, ... SE).
    std::array<const engine::Sprite*, kDirections> pointing{};
    // For tests, the last seen: the edge each arrow sits on (right, left, top, bottom) and the
    // direction it points in (0 east, counting counter-clockwise in eighths of a turn).
    std::array<int, kMaxArrows> edges{};
    std::array<int, kMaxArrows> directions{};

    void lateUpdate() override;

  private:
    // The red cars the radar follows, by its markers' names.
    std::array<engine::FindCache, kMaxArrows> cars_{
        engine::FindCache{"RedCar1"}, engine::FindCache{"RedCar2"}, engine::FindCache{"RedCar3"},
        engine::FindCache{"RedCar4"}, engine::FindCache{"RedCar5"}};
};

}  // namespace flagrunner
