#pragma once
// The head-up display's small components: the fuel gauge, the radar markers, the two blinkers,
// the camera that follows the car, and the flag-count text.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace flagrunner {

// Gauge colours.
inline constexpr engine::Color kFuelYellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr engine::Color kFuelRed{1, 0, 0, 1};

// The fuel gauge: one layout unit of width per unit of fuel, red when low.
class FuelBar : public engine::Component {
  public:
    void update() override;
};

// A radar marker following the object named `targetName`.
class map : public engine::Component {
  public:
    std::string targetName;
    void update() override;
    void setTarget();

  private:
    engine::Ref<engine::GameObject> target;
};

// Blinks its image black and grey (the player's marker).
class flashCar : public engine::Component {
  public:
    void update() override;

  private:
    float time_ = 0;
};

// Blinks its image's alpha on and off (the special flag's marker).
class flashSFlag : public engine::Component {
  public:
    void update() override;

  private:
    float time_ = 0;
};

// Keeps the camera on the player's car, 1.25 cells to the left of the picture's centre.
class cameraPos : public engine::Component {
  public:
    void start() override;
    void lateUpdate() override;

  private:
    engine::Ref<engine::GameObject> car;
};

// Shows the round's flag count (a diagnostic read-out).
class showFaceToText : public engine::Component {
  public:
    void update() override;
};

}  // namespace flagrunner
