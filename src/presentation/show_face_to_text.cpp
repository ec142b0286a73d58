/*
 * Rewrites the text on its own object every frame from totalFlags; Settings must exist by then,
 * while a missing text component is simply skipped.
 */
#include "presentation/show_face_to_text.h"

#include <cassert>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "flow/settings.h"

namespace flagrunner {

void showFaceToText::update() {
    const Settings* settings = Settings::control.get();
    assert(settings && "the flag count lives in the play scene, beside its Settings");
    if (auto* text = gameObject().getComponent<engine::Text>())
        text->text = std::to_string(settings->totalFlags);
}

}  // namespace flagrunner
