#include "scenes/scenes.h"

void registerScenes(engine::World& world) {
    registerDemoScene(world);
}
