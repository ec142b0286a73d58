#pragma once
// OffscreenArrows: small red marks at the maze view's edge, each where a red car just out of
// sight lies beyond it (the radar's red-car cross, on the edge it lies past, level with it), so
// that a hunter about to come round a corner of a small screen's view is no surprise. The same
// facts the radar shows; it changes no rule.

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

    engine::Camera* camera = nullptr;
    const ScreenLayout* layout = nullptr;
    std::array<engine::Image*, kMaxArrows> arrows{};
    // The edge a car lies beyond: right, left, above, below (the last seen, for tests).
    std::array<int, kMaxArrows> edges{};

    void lateUpdate() override;

  private:
    // The red cars the radar follows, by its markers' names.
    std::array<engine::FindCache, kMaxArrows> cars_{
        engine::FindCache{"RedCar1"}, engine::FindCache{"RedCar2"}, engine::FindCache{"RedCar3"},
        engine::FindCache{"RedCar4"}, engine::FindCache{"RedCar5"}};
};

}  // namespace flagrunner
