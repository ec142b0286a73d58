/*
 * Compares the score with a record taken once, and on the first pass plays a sound and blinks the
 * label until flashLeft_ runs out.
 */
#include "presentation/high_score_moment.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "flow/settings.h"
#include "presentation/sound_manager.h"

namespace flagrunner {

namespace {
constexpr engine::Color kFlashColour{1, 1, 1, 1};
}  // namespace

void HighScoreMoment::update() {
    const Settings* s = Settings::control.get();
    if (!s) return;
    // Latched once, at the first high score above zero, so a HighScores that later climbs with the
    // score can't move the bar.
    if (record_ < 0 && s->HighScores > 0) record_ = s->HighScores;
    if (!fired_ && record_ >= 0 && s->Scores > record_) {
        fired_ = true;
        flashLeft_ = kFlashSeconds;
        if (label) labelColour_ = label->color;
        SoundManager::play("highScore");
    }
    if (flashLeft_ <= 0 || !label) return;
    flashLeft_ -= world().time().deltaTime;
    const bool lit = flashLeft_ > 0 && static_cast<int>(flashLeft_ / kBlinkSeconds) % 2 == 0;
    label->color = lit ? kFlashColour : labelColour_;
}

}  // namespace flagrunner
