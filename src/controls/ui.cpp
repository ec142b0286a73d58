/*
 * Runs the on-screen controls of the play scene. Starting up applies the sound, the control scheme
 * and the control size; after that each fixed step turns the stick into press flags, and each
 * frame copies the scores to their texts. IsJoystick decides both which widget shows and whether
 * the stick is read. The instance is published through `control` in awake(), which must come
 * before start(), since the tablet test finds the screen through it.
 */
#include "controls/ui.h"

#include <cassert>
#include <cmath>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "flow/settings.h"
#include "platform/device.h"
#include "platform/joystick_control.h"

namespace flagrunner {

namespace {
constexpr float kTabletControlSize = 8;
constexpr float kControlSize = 10;
constexpr engine::Vec2 kControlCorner{30, 30};  // from the screen's lower-left corner

// Mirroring moves anchor and pivot to the right edge and negates x, so 30 in from the left becomes
// 30 in from the right.
void place(engine::GameObject* widget, float scale, bool mirrored) {
    auto* rect = widget ? widget->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    rect->setAnchors({mirrored ? 1.0f : 0.0f, 0});
    rect->setPivot({mirrored ? 1.0f : 0.0f, 0});
    rect->anchoredPosition = {mirrored ? -kControlCorner.x : kControlCorner.x, kControlCorner.y};
    rect->localScale = {scale, scale};
}
}  // namespace

void UI::awake() {
    engine::claimSingleton(control, *this);
}

// The size is chosen before setControlSize(), which reads it, and replaces any value set earlier.
void UI::start() {
    JoystickSize = IsTablet() ? kTabletControlSize : kControlSize;
    checkSoundSetting();
    setControlActive();
    setControlSize();
    setToggleOnOff();
}

// Being static, it reaches the world through `control`; with no UI or no screen service the answer
// is false, the full-sized control.
bool UI::IsTablet() {
    const UI* ui = control.get();
    const engine::Screen* screen = ui ? ui->world().service<engine::Screen>() : nullptr;
    if (!screen) return false;
    return platform::isTablet(screen->pixelWidth, screen->pixelHeight, screen->dpi,
                              screen->platform);
}

void UI::openSettingMenu() {
    world().setTimeScale(0);
    if (SettingMenu) SettingMenu->setActive(true);
    for (engine::GameObject* o : PlayControls) o->setActive(false);
}

// Sets the time scale to 1 and shows every play control, whatever their state was before the menu
// opened.
void UI::closeSettingMenu() {
    world().setTimeScale(1);
    if (SettingMenu) SettingMenu->setActive(false);
    for (engine::GameObject* o : PlayControls) o->setActive(true);
}

void UI::clickSoundIcon() {
    IsSoundOn = !IsSoundOn;
    checkSoundSetting();
}

// Also the way to apply IsSoundOn after setting it directly. Without an audio service only the
// flag holds the choice.
void UI::checkSoundSetting() {
    if (auto* audio = world().service<engine::AudioSystem>())
        audio->setListenerVolume(IsSoundOn ? 1.0f : 0.0f);
}

void UI::setControlActive() {
    if (Joystick) Joystick->setActive(IsJoystick);
    if (StickZone) StickZone->setActive(IsJoystick);
    if (ControlPad) ControlPad->setActive(!IsJoystick);
    setToggleOnOff();
}

void UI::setToggleOnOff() {
    // The pair is exclusive: switch the chosen one on first, so the group never holds two.
    engine::Toggle* chosen = IsJoystick ? JoystickToggle : ControlPadToggle;
    engine::Toggle* other = IsJoystick ? ControlPadToggle : JoystickToggle;
    if (chosen) chosen->setIsOn(true);
    if (other) other->setIsOn(false);
}

// JoystickSize counts tenths, so 8 gives a scale of 0.8. Call it again after changing the size or
// ControlsMirrored.
void UI::setControlSize() {
    const float scale = JoystickSize / 10;
    place(Joystick, scale, ControlsMirrored);
    // Reset after the joystick has been placed, so that it works from the new position and scale.
    if (platform::JoystickControl* stick = singleJoystick.get()) stick->reset();
    place(ControlPad, scale, ControlsMirrored);
}

// The comparisons are strict: (0.5, -0.7) gives Down, while (0.5, 0.5) and (0, 0) match no case
// and give None.
StickDirection pickStickDirection(engine::Vec2 v) {
    const float ax = std::fabs(v.x), ay = std::fabs(v.y);
    if (v.x > 0 && ax > ay) return StickDirection::Right;
    if (v.x < 0 && ax > ay) return StickDirection::Left;
    if (v.y > 0 && ay > ax) return StickDirection::Up;
    if (v.y < 0 && ay > ax) return StickDirection::Down;
    return StickDirection::None;
}

void UI::getJoystickInput() {
    const platform::JoystickControl* stick = singleJoystick.get();
    if (!stick) return;
    const engine::Vec2 v = stick->inputVector();
    // Stored before the early return, so joystickInput() follows the stick even when no flag
    // changes.
    JoystickInput = {v.x, v.y, 0};
    const StickDirection picked = pickStickDirection(v);
    if (picked == StickDirection::None) return;  // at rest, or exactly on a diagonal
    // All four are written together, so exactly one is set. It stays set once the stick is at
    // rest, until another direction is picked or the flags are cleared.
    isPressUp = picked == StickDirection::Up;
    isPressDown = picked == StickDirection::Down;
    isPressLeft = picked == StickDirection::Left;
    isPressRight = picked == StickDirection::Right;
}

void UI::fixedUpdate() {
    const Settings* settings = Settings::control.get();
    assert(settings && "the controls live in the play scene, beside its Settings");
    // Nothing is read before the game starts, so a stick already held then sets no flag until the
    // first step after.
    if (settings->isGameStart && IsJoystick) getJoystickInput();
}

void UI::update() {
    Settings* settings = Settings::control.get();
    assert(settings && "the controls live in the play scene, beside its Settings");
    if (Score) Score->text = std::to_string(settings->Scores);
    if (HighScore) HighScore->text = std::to_string(settings->HighScores);
}

}  // namespace flagrunner
