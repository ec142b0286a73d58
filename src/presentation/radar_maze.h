#pragma once
// RadarMaze: on the radar panel, shows the picture of the round's maze (its walls, drawn dimly)
// and changes it when the round's maze changes.

#include <string>

#include "engine/core/component.h"

namespace flagrunner {

class RadarMaze : public engine::Component {
  public:
    // "Radar/Level-p1" for "Levels/Level-p1": the radar picture of a maze.
    static std::string picturePath(int round);
    void update() override;

  private:
    int round_ = 0;
};

}  // namespace flagrunner
