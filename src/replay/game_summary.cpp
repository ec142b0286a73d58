/*
 * Follows a run's numbers frame by frame and prints them as one line. observe copies them out of
 * the settings object into last_, and summary hands back that copy with the caller's frame count,
 * so a result is there even when the object is gone.
 */
#include "replay/game_summary.h"

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "flow/settings.h"

namespace flagrunner::replay {

std::string summaryLine(const GameSummary& s) {
    return "summary score=" + std::to_string(s.score) + " high=" + std::to_string(s.high) +
           " round=" + std::to_string(s.round) + " lives=" + std::to_string(s.lives) +
           " frames=" + std::to_string(s.frames);
}

GameWatch::GameWatch(const engine::World& world) {
    last_.high = Settings::storedHighScore(world.prefs()).value_or(0);
}

void GameWatch::observe(const engine::World& world, bool demoPlaying) {
    const bool inGame = world.activeScene() == "Game";
    // Tests the lives copied by an earlier call, because the copy below has not run yet; leaving
    // with 2 lives is no game over.
    if (inGame_ && !inGame && last_.lives <= 0) gameOver_ = true;
    inGame_ = inGame;
    const Settings* s = Settings::control.get();
    if (!s) return;
    if (!demoPlaying) playerSeen_ = true;
    if (demoPlaying && playerSeen_) return;  // the demo after the player's game over
    last_.score = s->Scores;
    last_.high = s->HighScores;
    last_.round = s->Round;
    last_.lives = s->Lives;
}

GameSummary GameWatch::summary(std::int64_t frames) const {
    GameSummary out = last_;
    out.frames = frames;
    return out;
}

}  // namespace flagrunner::replay
