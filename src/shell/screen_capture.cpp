/*
 * Requests a capture on a key press and, on later updates, logs the path once the screen reports
 * that file written.
 */
#include "shell/screen_capture.h"

#include <string>

#include "engine/app/data_folder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace flagrunner {

void screenCapture::update() {
    engine::Screen* screen = world().service<engine::Screen>();
    if (!screen) return;
    if (!pending_.empty() && screen->capturesWritten() > writtenBefore_ &&
        screen->lastCapturePath() == pending_) {
        world().log().info("screen saved to ", pending_);
        pending_.clear();
    }
    const engine::Input* input = world().service<engine::Input>();
    if (!input || !input->keyDown(engine::Key::I)) return;
    const engine::DataFolder* folder = world().service<engine::DataFolder>();
    if (!folder) return;
    pending_ = folder->path + kFileName;
    // Every capture uses the same file name, so the path alone could match an earlier one; the
    // count must also rise above this value.
    writtenBefore_ = screen->capturesWritten();
    screen->requestCapture(pending_);
}

}  // namespace flagrunner
