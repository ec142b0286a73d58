#include "presentation/show_face_to_text.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "flow/settings.h"

namespace flagrunner {

void showFaceToText::update() {
    const Settings* settings = Settings::control.get();
    if (!settings) return;
    if (auto* text = gameObject().getComponent<engine::Text>())
        text->text = std::to_string(settings->totalFlags);
}

}  // namespace flagrunner
