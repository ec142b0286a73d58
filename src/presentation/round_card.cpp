/*
 * Compares the game's round number with the last one handled, once per frame. A new round records
 * itself, then shows the card and asks SoundManager for the start sound.
 */
#include "presentation/round_card.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/text.h"
#include "flow/settings.h"
#include "presentation/card.h"
#include "presentation/sound_manager.h"

namespace flagrunner {

namespace {

// The effects the round-start sound must not play over (the music is a bed under everything).
constexpr const char* kEffects[] = {"roundClear",     "smokeScreen",  "normalFlagGet",
                                    "specialFlagGet", "fuelBonus",    "challengingStageStart",
                                    "extendSound",    "emptyFuel",    "carCrash",
                                    "highScore",      "serviceSwitch"};

// Without a sound manager nothing counts as playing; otherwise the first effect found playing
// settles it.
bool effectPlaying() {
    const SoundManager* sounds = SoundManager::control.get();
    if (!sounds) return false;
    for (const char* name : kEffects)
        if (const engine::AudioSource* s = sounds->source(name); s && s->isPlaying()) return true;
    return false;
}

}  // namespace

void RoundCard::update() {
    const Settings* s = Settings::control.get();
    if (!s || !s->isGameStart || s->Round == shownRound_) return;
    // Recorded before the tests below, so a challenging round counts as handled and is not
    // examined again each frame.
    shownRound_ = s->Round;
    if (Settings::isChallengingStage(s->Round) || !card) return;
    if (text) text->text = Settings::roundText(s->Round);
    card->show(kSeconds);
    // When an effect is playing the start sound is dropped, not delayed.
    if (!effectPlaying()) SoundManager::play("roundStart");
}

}  // namespace flagrunner
