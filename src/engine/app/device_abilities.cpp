#include "engine/app/device_abilities.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

DeviceAbilities probeDeviceAbilities() {
    DeviceAbilities d;
#ifdef __EMSCRIPTEN__
    d.touchScreen =
        EM_ASM_INT({
            return ('ontouchstart' in window) || (navigator.maxTouchPoints || 0) > 0 ? 1 : 0;
        }) != 0;
    d.canVibrate = EM_ASM_INT({ return typeof navigator.vibrate == 'function' ? 1 : 0; }) != 0;
#else
    d.touchScreen = SDL_GetNumTouchDevices() > 0;
    // A phone vibrates; elsewhere a gamepad may rumble, and one that cannot simply stays still.
    d.canVibrate = true;
#endif
    return d;
}

}  // namespace engine
