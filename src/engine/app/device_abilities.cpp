/*
 * Answers questions about the device and its storage, through JavaScript in the browser and
 * through SDL or fixed answers elsewhere.
 */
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

bool savedDataKept() {
#ifdef __EMSCRIPTEN__
    // Counts as kept until storage has loaded. After that a failure matters only while saves lag
    // behind: 2 requested, 1 completed and 1 failed gives false, and catching up gives true again.
    return EM_ASM_INT({
               var s = Module.flagrunnerStorage;
               if (!s || !s.loaded) return 1;
               return s.available && !(s.failures > 0 && s.completed < s.requested) ? 1 : 0;
           }) != 0;
#else
    return true;
#endif
}

}  // namespace engine
