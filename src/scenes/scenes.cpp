#include "scenes/scenes.h"

#include "scenes/game_scene.h"
#include "scenes/start_scene.h"

void registerScenes(engine::World& world) {
    registerDemoScene(world);
    flagrunner::registerGameScene(world);
    flagrunner::registerStartScene(world);
}
