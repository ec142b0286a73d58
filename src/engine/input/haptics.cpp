#include "engine/input/haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

// Both motors of every gamepad SDL has open (the input source opens each one plugged in).
class PadRumble : public Haptics::Motor {
  public:
    void vibrate(int milliseconds, float strength) override {
        const auto level =
            static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF));
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            SDL_GameController* pad =
                SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            if (pad) SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(milliseconds));
        }
    }
};

#ifdef __EMSCRIPTEN__
// The page's navigator.vibrate, where the browser has it (phones; not desktop Safari). It
// takes no strength: a weak buzz is a shorter one.
class PageVibrate : public Haptics::Motor {
  public:
    void vibrate(int milliseconds, float strength) override {
        const int ms = std::max(
            1, static_cast<int>(std::lround(milliseconds * std::clamp(strength, 0.3f, 1.0f))));
        char script[96];
        std::snprintf(script, sizeof script,
                      "if (typeof navigator.vibrate == 'function') navigator.vibrate(%d);", ms);
        emscripten_run_script(script);
    }
};
#endif

}  // namespace

void Haptics::vibrate(int milliseconds, float strength) {
    if (milliseconds <= 0) return;
    for (const auto& motor : motors_) motor->vibrate(milliseconds, strength);
}

std::shared_ptr<Haptics> deviceHaptics() {
    auto haptics = std::make_shared<Haptics>();
    haptics->addMotor(std::make_shared<PadRumble>());
#ifdef __EMSCRIPTEN__
    haptics->addMotor(std::make_shared<PageVibrate>());
#endif
    return haptics;
}

}  // namespace engine
