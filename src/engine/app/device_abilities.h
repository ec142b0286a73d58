#pragma once
// What the device itself can do, for defaults that depend on it: a touch screen, and a way to
// vibrate (the phone in the browser, or a gamepad's rumble on a native build).

namespace engine {

struct DeviceAbilities {
    bool touchScreen = false;
    bool canVibrate = false;
};

// Asks the platform; SDL's video must be up for a native build to see its touch devices.
DeviceAbilities probeDeviceAbilities();

// Whether what the game saves outlives this visit: false in a browser whose storage is missing or
// refuses (a private window, say), where saved data lasts only until the page closes.
bool savedDataKept();

}  // namespace engine
