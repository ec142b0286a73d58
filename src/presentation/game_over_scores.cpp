/*
 * Copies the score and high score from Settings into the two labels on every update, skipping a
 * label that is null.
 */
#include "presentation/game_over_scores.h"

#include <string>

#include "engine/ui/text.h"
#include "flow/settings.h"

namespace flagrunner {

void GameOverScores::update() {
    const Settings* s = Settings::control.get();
    if (!s) return;
    if (score) score->text = "SCORE " + std::to_string(s->Scores);
    if (highScore) highScore->text = "HI-SCORE " + std::to_string(s->HighScores);
}

}  // namespace flagrunner
