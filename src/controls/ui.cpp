#include "controls/ui.h"

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "flow/settings.h"

namespace flagrunner {

void UI::awake() {
    engine::claimSingleton(control, *this);
}

void UI::start() { checkSoundSetting(); }

void UI::openSettingMenu() {
    world().setTimeScale(0);
    if (SettingMenu) SettingMenu->setActive(true);
}

void UI::closeSettingMenu() {
    world().setTimeScale(1);
    if (SettingMenu) SettingMenu->setActive(false);
}

void UI::clickSoundIcon() {
    IsSoundOn = !IsSoundOn;
    checkSoundSetting();
}

void UI::checkSoundSetting() {
    if (auto* audio = world().service<engine::AudioSystem>()) audio->setListenerVolume(IsSoundOn ? 1.0f : 0.0f);
}

void UI::update() {
    Settings* settings = Settings::control.get();
    if (!settings) return;
    if (Score) Score->text = std::to_string(settings->Scores);
    if (HighScore) HighScore->text = std::to_string(settings->HighScores);
}

}  // namespace flagrunner
