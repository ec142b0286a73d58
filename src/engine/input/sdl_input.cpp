/*
 * Turns SDL events into calls on Input. poll empties the queue into handle, which picks the call
 * by event type, using keyFor and padButtonFor to translate codes and the Screen to place
 * pointers. Open controllers stay in pads_ until they are removed or this object is destroyed.
 * Stick axes arrive one at a time, so the last value of both is held here and sent as a pair.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <utility>

#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

constexpr float kAxisFullTravel = 32767.0f;

// Works by offset, so the letters, 1 to 9 and F1 to F12 must stay consecutive in Key as they are
// in SDL: SDL_SCANCODE_C is 2 past A and gives Key::A + 2, which is Key::C. Zero needs its own
// test because SDL puts it after 9, while Key puts Num0 before Num1.
Key letterOrDigit(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s == SDL_SCANCODE_0) return Key::Num0;
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    return Key::Unknown;
}

// Leaves `out` untouched when it returns false, so the caller may read it only after true.
bool padButtonFor(Uint8 sdlButton, PadButton& out) {
    static constexpr std::pair<SDL_GameControllerButton, PadButton> kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
        {SDL_CONTROLLER_BUTTON_A, PadButton::South},
        {SDL_CONTROLLER_BUTTON_B, PadButton::East},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    };
    for (auto [sdl, button] : kButtons) {
        if (sdl == sdlButton) {
            out = button;
            return true;
        }
    }
    return false;
}

}  // namespace

// Closing goes through SDL, so this object has to be destroyed before SDL is shut down.
SdlInputSource::~SdlInputSource() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

Key SdlInputSource::keyFor(int scancode) {
    const auto s = static_cast<SDL_Scancode>(scancode);
    switch (s) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_KP_8:  // the keypad's arrows, with Num Lock on or off
            return Key::Up;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_KP_2:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_KP_4:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_KP_6:
            return Key::Right;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;  // a phone's back button
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        default:
            return letterOrDigit(s);
    }
}

// Does not start the frame itself: Input::beginFrame must run first, since running it afterwards
// would clear the edges set here. The count includes events that handle ignores.
int SdlInputSource::poll(Input& input, const Screen& screen) {
    SDL_Event event;
    int count = 0;
    for (; SDL_PollEvent(&event); ++count) handle(event, input, screen);
    return count;
}

void SdlInputSource::updateStick(Input& input) {
    // Both axes go out together because setPadStick replaces the whole vector. After x = 0.5, an
    // event for y alone still sends the 0.5 along.
    input.setPadStick({stickX_, stickY_});
}

void SdlInputSource::handle(const SDL_Event& e, Input& input, const Screen& screen) {
    auto pointer = [&](std::int64_t id, PointerPhase phase, Vec2 windowPoint) {
        input.addPointer({id, phase, screen.windowToCanvas(windowPoint)});
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            // Keys without a name arrive as Key::Unknown, which has its own slot in Input's key
            // table, so the index stays in range.
            input.setKey(keyFor(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;

        // The mouse acts as a finger; touches SDL turns into mouse events are already fingers.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons would share the mouse's single pointer id, so releasing the right one
            // would end a drag made with the left.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointer(PointerEvent::kMousePointer,
                    e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                    {float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Motion with the left button up is hovering, which a finger has no counterpart for.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            pointer(PointerEvent::kMousePointer, PointerPhase::Move,
                    {float(e.motion.x), float(e.motion.y)});
            break;
        // In a window 800 wide, an x of 0.25 becomes 200. That puts touches in the same window
        // units as the mouse, so both go through one conversion.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vec2 at{e.tfinger.x * float(screen.windowWidth),
                          e.tfinger.y * float(screen.windowHeight)};
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            pointer(static_cast<std::int64_t>(e.tfinger.fingerId), phase, at);
            break;
        }

        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, but in the removal event it is the instance id.
            // Storing the pad under its instance id is what lets the removal find it. A pad that
            // fails to open is neither stored nor reported as connected.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                input.setPadConnected(true);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            // Input sees all pads as one, so it hears of a loss only when the last has gone. The
            // stored axes are zeroed too, or the first single-axis event of the next pad would
            // send the old value of the other axis.
            if (pads_.empty()) {
                stickX_ = stickY_ = 0;
                input.setPadConnected(false);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Holds no value until padButtonFor returns true; buttons outside its table are
            // dropped.
            PadButton button;
            if (padButtonFor(e.cbutton.button, button))
                input.setPadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                stickX_ = float(e.caxis.value) / kAxisFullTravel;
                updateStick(input);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // Pushed fully up, SDL reports about -32767, which becomes 1 here.
                stickY_ = -float(e.caxis.value) / kAxisFullTravel;  // SDL's y points down
                updateStick(input);
            }
            break;

        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.loseFocus();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    input.gainFocus();
                    break;
                // A minimised desktop window is treated like a phone app sent to the background.
                case SDL_WINDOWEVENT_MINIMIZED:
                    input.enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    input.enterForeground();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    input.noteExposed();
                    break;
                // Closing the last window usually brings SDL_QUIT as well; requestQuit just sets a
                // flag, so asking twice does no harm.
                case SDL_WINDOWEVENT_CLOSE:
                    input.requestQuit();
                    break;
                default:
                    break;
            }
            break;
        // One trip to the background can raise both events, so enterBackground may be called twice
        // in a row.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            input.enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input.enterForeground();
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            input.requestQuit();
            break;
        default:
            break;
    }
}

}  // namespace engine
