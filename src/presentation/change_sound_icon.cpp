/*
 * Chooses the icon's sprite from UI::IsSoundOn on every update, so no switch event is needed; if
 * the image, assets or UI is missing, the picture stays as it was.
 */
#include "presentation/change_sound_icon.h"

#include "controls/ui.h"
#include "engine/assets/assets.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace flagrunner {

void changeSoundIcon::update() {
    auto* image = gameObject().getComponentInChildren<engine::Image>();
    auto* assets = world().service<engine::Assets>();
    const UI* ui = UI::control.get();
    if (!image || !assets || !ui) return;
    image->sprite = assets->sprite(ui->IsSoundOn ? "UI/SoundOn" : "UI/SoundOff");
}

}  // namespace flagrunner
