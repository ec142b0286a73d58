#pragma once
// Input: the state of the keyboard, a gamepad, the pointers (fingers and the mouse) and the
// app's focus, as the game sees it during one frame. The front end feeds it from SDL's events at
// the start of each frame; tests feed it the same calls directly. Set it on the world with
// world.setService<engine::Input>(std::make_shared<engine::Input>()).
//
// "Down" and "up" are edges of the current frame (a key held down does not repeat), "held" is
// the state after this frame's events. A press and release within one frame report both edges.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key.h"
#include "engine/input/pointer_event.h"

namespace engine {

class Input {
  public:
    // Stick deflections below this (of full travel) read as centred.
    static constexpr float kStickDeadZone = 0.25f;
    // How far the stick must lean along an axis to count as holding that direction.
    static constexpr float kStickDirectionThreshold = 0.5f;

    // --- Feeding a frame ---------------------------------------------------------------------
    // Starts a frame: clears the previous frame's edges, flags and pointer events.
    void beginFrame();
    // A key went down or up. Pressing a held key again (a repeat) changes nothing.
    void setKey(Key key, bool down);
    void setPadButton(PadButton button, bool down);
    // The left stick, each axis -1..1, y up.
    void setPadStick(Vec2 raw);
    // A pad went away or came back; losing it releases its buttons and centres its stick.
    void setPadConnected(bool connected);
    // A pointer event in canvas units. A press of a pointer already down, and moves or releases
    // of one that is not, are dropped, so widgets always see down, moves, then up or cancel.
    void addPointer(const PointerEvent& event);
    // The window lost or regained the keyboard focus. Losing it releases every key and button
    // and cancels every pointer, so nothing stays stuck down while the game is not looking.
    void loseFocus();
    void gainFocus();
    // The app went to the background (phone home button) or came back; going releases as above.
    void enterBackground();
    void enterForeground();
    // The user asked to close the app (window close button, system quit).
    void requestQuit() { quit_ = true; }

    // --- Keyboard ----------------------------------------------------------------------------
    bool keyDown(Key key) const { return keyFlags(key).down; }
    bool keyHeld(Key key) const { return keyFlags(key).held; }
    bool keyUp(Key key) const { return keyFlags(key).up; }

    // --- Gamepad -----------------------------------------------------------------------------
    bool padConnected() const { return padConnected_; }
    // The last pad went away this frame (unplugged, out of battery).
    bool padLostThisFrame() const { return padLost_; }
    bool padDown(PadButton b) const { return padFlags(b).down; }
    bool padHeld(PadButton b) const { return padFlags(b).held; }
    bool padUp(PadButton b) const { return padFlags(b).up; }
    // The stick with its dead zone taken out: 0 inside it, rising to length 1 at full travel.
    Vec2 padStick() const;

    // Whether a direction is held by arrow key, WASD, d-pad or stick.
    bool directionHeld(Direction direction) const;
    // Whether an arrow key, WASD key or d-pad button of a direction went down this frame (also
    // when it came back up within the frame).
    bool directionKeyDown(Direction direction) const;

    // --- Pointers ----------------------------------------------------------------------------
    // This frame's pointer events, in the order they happened.
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    // Pointers down now, by id, with their last position.
    const std::map<std::int64_t, Vec2>& pointersDown() const { return pointersDown_; }

    // --- The app -----------------------------------------------------------------------------
    bool hasFocus() const { return focused_; }
    bool focusLostThisFrame() const { return focusLost_; }
    bool focusGainedThisFrame() const { return focusGained_; }
    bool inBackground() const { return background_; }
    bool wentToBackground() const { return wentBackground_; }
    bool cameToForeground() const { return cameForeground_; }
    // The window (or part of it) was uncovered or resized and must be drawn again.
    bool exposedThisFrame() const { return exposed_; }
    void noteExposed() { exposed_ = true; }
    bool quitRequested() const { return quit_; }

  private:
    struct Flags {
        bool held = false, down = false, up = false;
    };
    static void press(Flags& f, bool down);
    const Flags& keyFlags(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
    const Flags& padFlags(PadButton b) const { return pad_[static_cast<std::size_t>(b)]; }
    void releaseEverything();

    std::array<Flags, kKeyCount> keys_{};
    std::array<Flags, kPadButtonCount> pad_{};
    Vec2 stick_;
    bool padConnected_ = false;
    bool padLost_ = false;
    bool exposed_ = false;
    std::vector<PointerEvent> pointerEvents_;
    std::map<std::int64_t, Vec2> pointersDown_;
    bool focused_ = true, focusLost_ = false, focusGained_ = false;
    bool background_ = false, wentBackground_ = false, cameForeground_ = false;
    bool quit_ = false;
};

}  // namespace engine
