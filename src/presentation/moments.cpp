/*
 * Each component here polls Settings once per update and compares it with what it remembered from
 * earlier updates, so a moment is detected as a change of state and no event is needed. The
 * remembered values must therefore be refreshed even when nothing is shown. Cards, texts and
 * panels are plain pointers tested for null before use, and sounds go through SoundManager by
 * name.
 */
#include "presentation/moments.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "flow/settings.h"
#include "player/move.h"
#include "presentation/card.h"
#include "presentation/sound_manager.h"

namespace flagrunner {

namespace {

// The effects the round-start sound must not play over (the music is a bed under everything).
constexpr const char* kEffects[] = {"roundClear",    "smokeScreen",    "normalFlagGet",
                                    "specialFlagGet", "fuelBonus",      "challengingStageStart",
                                    "extendSound",   "emptyFuel",      "carCrash",
                                    "highScore",     "serviceSwitch"};

// False when there is no SoundManager; a name without a source is passed over.
bool effectPlaying() {
    const SoundManager* sounds = SoundManager::control.get();
    if (!sounds) return false;
    for (const char* name : kEffects)
        if (const engine::AudioSource* s = sounds->source(name); s && s->isPlaying()) return true;
    return false;
}

constexpr engine::Color kFlashColour{1, 1, 1, 1};

}  // namespace

void RoundCard::update() {
    const Settings* s = Settings::control.get();
    if (!s || !s->isGameStart || s->Round == shownRound_) return;
    // Recorded before the early return below, so a challenging stage is also marked as seen and
    // the test isn't repeated each frame.
    shownRound_ = s->Round;
    if (Settings::isChallengingStage(s->Round) || !card) return;
    if (text) text->text = Settings::roundText(s->Round);
    card->show(kSeconds);
    if (!effectPlaying()) SoundManager::play("roundStart");
}

void FlagCallouts::update() {
    const Settings* s = Settings::control.get();
    if (!s) return;
    // The search is by tag, so the call-out waits until no object with that tag is left.
    const bool hasLucky = world().findWithTag("FlagL") != nullptr;
    const bool hasSpecial = world().findWithTag("FlagS") != nullptr;
    // A flag that vanishes within a round was taken; the clean-up between rounds comes with a
    // new round number.
    if (s->Round == round_) {
        if (hadLucky_ && !hasLucky && lucky) lucky->show(kSeconds);
        if (hadSpecial_ && !hasSpecial && special) special->show(kSeconds);
    }
    // Updated on every pass. In the first update of a new round the numbers differ, so flags
    // removed by the change of round raise no call-out.
    round_ = s->Round;
    hadLucky_ = hasLucky;
    hadSpecial_ = hasSpecial;
}

void FuelTally::update() {
    const Settings* s = Settings::control.get();
    if (!s || !card) return;
    if (s->isBonusTime && !counting_) {
        counting_ = true;
        // The baseline for the points line: a score of 1200 here and 1350 later shows +150.
        scoreAtStart_ = s->Scores;
        // The title is chosen once, as the count begins, so the panel's later state doesn't change
        // it.
        const bool roundClear = roundClearPanel && roundClearPanel->activeSelf();
        if (title) title->text = roundClear ? "FUEL BONUS" : "LUCKY BONUS";
        card->show();
    } else if (!s->isBonusTime && counting_) {
        counting_ = false;
        card->hide();
    }
    if (!counting_) return;
    // Truncated to a whole number and held at zero: 12.9 shows 12, and -0.5 shows 0.
    if (fuel) fuel->text = "FUEL " + std::to_string(std::max(0, static_cast<int>(s->Fuel)));
    if (points) points->text = "+" + std::to_string(s->Scores - scoreAtStart_);
}

void ReadyCard::update() {
    const Settings* s = Settings::control.get();
    if (!s || !card) return;
    const bool car = Move::control.get() != nullptr;
    if (car) {
        sinceCrash_ = -1;
        if (card->showing()) card->hide();
        hadCar_ = true;
        return;
    }
    // Only the first update without a car can start the wait, and only if a Bang object exists
    // then. A car that goes away without one brings up no card.
    if (hadCar_ && world().findWithTag("Bang")) sinceCrash_ = 0;
    hadCar_ = false;
    if (sinceCrash_ < 0) return;
    sinceCrash_ += world().time().deltaTime;
    // With no lives left the card stays away, and one already showing isn't shown again.
    if (sinceCrash_ < kAfterCrash || s->Lives < 1 || card->showing()) return;
    if (carsLeft)
        carsLeft->text = s->Lives == 1 ? "LAST CAR" : "CARS LEFT " + std::to_string(s->Lives);
    card->show();
}

void HighScoreMoment::update() {
    const Settings* s = Settings::control.get();
    if (!s) return;
    // Zero doesn't count as a record, so with no high score yet the first points set off nothing.
    if (record_ < 0 && s->HighScores > 0) record_ = s->HighScores;
    if (!fired_ && record_ >= 0 && s->Scores > record_) {
        fired_ = true;
        flashLeft_ = kFlashSeconds;
        if (label) labelColour_ = label->color;
        SoundManager::play("highScore");
    }
    if (flashLeft_ <= 0 || !label) return;
    flashLeft_ -= world().time().deltaTime;
    // With 0.30 s left, 0.30 / 0.12 truncates to 2, even, so the label is lit; with 0.20 s left it
    // gives 1 and the label has its own colour. At or below zero lit is false, which restores the
    // saved colour on the last pass.
    const bool lit = flashLeft_ > 0 && static_cast<int>(flashLeft_ / kBlinkSeconds) % 2 == 0;
    label->color = lit ? kFlashColour : labelColour_;
}

}  // namespace flagrunner
