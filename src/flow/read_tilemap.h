#pragma once
// readTilemap: marks every free cell of a maze's driving window with a copy of a template. A
// level designer's aid: drop it into a scene to see where flags may stand.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/tilemap.h"
#include "flow/flag_kinds.h"

namespace flagrunner {

class readTilemap : public engine::Component {
  public:
    engine::BoundsInt Bounds;
    std::vector<const engine::Tile*> TileArray;
    engine::Ref<engine::Tilemap> tilemap;
    std::string Flag = kNormalFlag.templ;
    std::vector<engine::Vec3> AllPositionsList;

    void start() override;
};

}  // namespace flagrunner
