#include "shell/screen_capture.h"

#include <string>

#include "engine/app/data_folder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace flagrunner {

void screenCapture::update() {
    const engine::Input* input = world().service<engine::Input>();
    if (!input || !input->keyDown(engine::Key::I)) return;
    const engine::DataFolder* folder = world().service<engine::DataFolder>();
    engine::Screen* screen = world().service<engine::Screen>();
    if (!folder || !screen) return;
    screen->requestCapture(folder->path + kFileName);
}

}  // namespace flagrunner
