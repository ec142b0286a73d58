#include "controls/ui.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "flow/settings.h"

namespace flagrunner {

void UI::awake() {
    if (!control) {
        control = engine::refTo(this);
    } else if (control.get() != this) {
        world().destroy(&gameObject());
    }
}

void UI::update() {
    Settings* settings = Settings::control.get();
    if (!settings) return;
    if (Score) Score->text = std::to_string(settings->Scores);
    if (HighScore) HighScore->text = std::to_string(settings->HighScores);
}

}  // namespace flagrunner
