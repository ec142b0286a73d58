#pragma once
// UI: the play scene's input controller. It turns presses on the on-screen controls into the
// press flags the player car reads, and holds the widgets and panels other components write.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace flagrunner::platform {
class JoystickControl;
}

namespace flagrunner {

// Which way a joystick vector steers: along its larger component; none at rest or on an exact
// diagonal.
enum class StickDirection : unsigned char { None, Right, Left, Up, Down };
StickDirection pickStickDirection(engine::Vec2 v);

class UI : public engine::Component {
  public:
    static inline engine::Ref<UI> control;

    engine::Ref<platform::JoystickControl> singleJoystick;
    engine::Text* Score = nullptr;
    engine::Text* HighScore = nullptr;
    engine::Text* RoundText = nullptr;
    engine::GameObject* ControlPad = nullptr;
    engine::GameObject* Joystick = nullptr;
    engine::GameObject* StickZone = nullptr;  // takes touches for the joystick round it
    engine::GameObject* SettingMenu = nullptr;
    // What play shows for the thumbs (the controls' layer, smoke, the gear): put away while the
    // menu is open, so that nothing under or beside it takes a touch meant for it.
    std::vector<engine::GameObject*> PlayControls;
    engine::GameObject* MsgWin = nullptr;
    engine::GameObject* MsgGameOver = nullptr;
    engine::GameObject* MsgChalleng = nullptr;
    engine::Toggle* JoystickToggle = nullptr;
    engine::Toggle* ControlPadToggle = nullptr;

    bool isPressUp = false;
    bool isPressDown = false;
    bool isPressLeft = false;
    bool isPressRight = false;
    bool isPressFart = false;
    bool IsSoundOn = true;
    bool IsJoystick = true;
    // Left-handed: the stick and pad at the lower right of their layer.
    bool ControlsMirrored = false;
    // Size of the on-screen control in tenths of its drawn size.
    float JoystickSize = 10;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    void UpButtonDown() { isPressUp = true; }
    void UpButtonUp() { isPressUp = false; }
    void DownButtonDown() { isPressDown = true; }
    void DownButtonUp() { isPressDown = false; }
    void LeftButtonDown() { isPressLeft = true; }
    void LeftButtonUp() { isPressLeft = false; }
    void RightButtonDown() { isPressRight = true; }
    void RightButtonUp() { isPressRight = false; }
    void FartButtonDown() { isPressFart = true; }
    void FartButtonUp() { isPressFart = false; }
    // Drops every direction request (right, left, up, down); the smoke button is left alone.
    void clearDirectionFlags() { isPressRight = isPressLeft = isPressUp = isPressDown = false; }

    // The settings menu: opening it stops the game's time; closing it starts it again.
    void openSettingMenu();
    void closeSettingMenu();
    bool isMenuOpen() const { return SettingMenu && SettingMenu->activeSelf(); }
    // The sound switch: flips IsSoundOn and applies it to the listener volume.
    void clickSoundIcon();
    void checkSoundSetting();

    // The control schemes: shows the chosen one, and sets the two scheme toggles to match.
    void setControlActive();
    void setToggleOnOff();
    // Places both control widgets in the lower-left corner at JoystickSize / 10 of their size.
    void setControlSize();
    // Turns the joystick's input vector into direction flags; on a tie or at rest none change.
    void getJoystickInput();
    engine::Vec3 joystickInput() const { return JoystickInput; }

    // Phones and tablets from 6.5 inches get a smaller control by default.
    static bool IsTablet();

  private:
    engine::Vec3 JoystickInput;
};

}  // namespace flagrunner
