#pragma once
// Feeds the Input service from SDL's events: keys by scancode, the mouse as one more finger,
// touch fingers as pointers of their own, game controllers (opened as they are plugged in),
// focus, background and quit. Pointer positions are mapped into canvas units with the Screen.

#include <map>

#include "engine/input/key.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;
class Screen;

class SdlInputSource {
  public:
    SdlInputSource() = default;
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Drains SDL's event queue into `input`; returns how many events there were.
    int poll(Input& input, const Screen& screen);
    // Applies one event.
    void handle(const SDL_Event& event, Input& input, const Screen& screen);

    // The engine key for an SDL scancode (Key::Unknown for keys the engine does not name).
    static Key keyFor(int scancode);

  private:
    void updateStick(Input& input);

    std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
    float stickX_ = 0, stickY_ = 0;
};

}  // namespace engine
