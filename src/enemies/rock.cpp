#include "enemies/rock.h"

#include "engine/core/game_object.h"
#include "engine/physics/body_components.h"
#include "flow/settings.h"
#include "presentation/sound_manager.h"

namespace flagrunner {

void Rock::onTriggerEnter(engine::Collider& other) {
    Settings* settings = Settings::control.get();
    if (other.gameObject().tag != "Car" || !settings || !settings->isGameStart) return;
    SoundManager* sounds = SoundManager::control.get();
    if (sounds) {
        sounds->PlaySound("carCrash");
        sounds->StopSound("smokeScreen");
    }
    if (!Settings::isChallengingStage(settings->Round)) {
        if (sounds) sounds->StopSound("mainMusic");
        settings->die(&gameObject());
    } else {
        if (sounds) sounds->StopSound("challengingStageMainMusic");
        settings->dieBonus(&gameObject());
    }
}

}  // namespace flagrunner
