/*
 * Turns contact with an object tagged "Car" into a crash. The round number picks both the sound
 * and the ending, dieBonus or die. Without Settings, or before isGameStart, contact does nothing.
 */
#include "enemies/rock.h"

#include "engine/core/game_object.h"
#include "engine/physics/body_components.h"
#include "flow/settings.h"
#include "presentation/sound_manager.h"

namespace flagrunner {

void Rock::onTriggerEnter(engine::Collider& other) {
    Settings* settings = Settings::control.get();
    if (other.gameObject().tag != "Car" || !settings || !settings->isGameStart) return;
    const bool challengingStage = Settings::isChallengingStage(settings->Round);
    SoundManager::playCrash(challengingStage);
    if (challengingStage)
        settings->dieBonus(&gameObject());
    else
        settings->die(&gameObject());
}

}  // namespace flagrunner
