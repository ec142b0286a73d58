#pragma once
// UI: the play scene's input controller. It turns presses on the on-screen controls into the
// press flags the player car reads, and holds the widgets and panels other components write.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace flagrunner {

class UI : public engine::Component {
public:
    static inline engine::Ref<UI> control;

    engine::Text* Score = nullptr;
    engine::Text* HighScore = nullptr;
    engine::Text* RoundText = nullptr;
    engine::GameObject* ControlPad = nullptr;
    engine::GameObject* Joystick = nullptr;
    engine::GameObject* SettingMenu = nullptr;
    engine::GameObject* MsgWin = nullptr;
    engine::GameObject* MsgGameOver = nullptr;
    engine::GameObject* MsgChalleng = nullptr;

    bool isPressUp = false;
    bool isPressDown = false;
    bool isPressLeft = false;
    bool isPressRight = false;
    bool isPressFart = false;
    bool IsSoundOn = true;
    bool IsJoystick = true;

    void awake() override;
    void update() override;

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
    void start() override;
};

}  // namespace flagrunner
