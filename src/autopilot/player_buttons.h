#pragma once
// The player's five buttons as something other than a finger presses them (the autopilot, a
// replay): the press flag each sets and the handlers that set and clear it.

#include "controls/ui.h"

namespace flagrunner {

struct PlayerButton {
    bool UI::*flag;
    void (UI::*down)();
    void (UI::*up)();
};

// Right, left, up, down (the route planner's order of directions), then smoke.
inline constexpr PlayerButton kPlayerButtons[5] = {
    {&UI::isPressRight, &UI::RightButtonDown, &UI::RightButtonUp},
    {&UI::isPressLeft, &UI::LeftButtonDown, &UI::LeftButtonUp},
    {&UI::isPressUp, &UI::UpButtonDown, &UI::UpButtonUp},
    {&UI::isPressDown, &UI::DownButtonDown, &UI::DownButtonUp},
    {&UI::isPressFart, &UI::FartButtonDown, &UI::FartButtonUp}};
inline constexpr int kDirectionButtons = 4;

// Presses or releases `b` through its handler, if its flag is not already `held`.
inline void holdButton(UI& ui, const PlayerButton& b, bool held) {
    if (held && !(ui.*b.flag)) (ui.*b.down)();
    if (!held && (ui.*b.flag)) (ui.*b.up)();
}

}  // namespace flagrunner
