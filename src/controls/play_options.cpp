/*
 * Holds the play options in force in one process-wide value, backed by whichever preferences are
 * bound. Binding starts from the defaults and lays the stored values over them. Setting writes to
 * the store before replacing the value; with no store bound, the change lives in memory only.
 */
#include "controls/play_options.h"

#include <map>
#include <string>

#include "engine/app/device_abilities.h"
#include "engine/core/prefs.h"

namespace flagrunner {

namespace {
PlayOptions current{true, false, false, false};
engine::Prefs* store = nullptr;

struct Field {
    const char* key;
    bool PlayOptions::*value;
};
constexpr Field kFields[] = {{kVibrationKey, &PlayOptions::vibration},
                             {kReducedMotionKey, &PlayOptions::reducedMotion},
                             {kFloatingStickKey, &PlayOptions::floatingStick},
                             {kLeftHandedKey, &PlayOptions::leftHanded}};
}  // namespace

const PlayOptions& playOptions() {
    return current;
}

void setPlayOptions(const PlayOptions& options) {
    if (store) {
        // Only a choice the player made is written: one left alone keeps following the device.
        std::map<std::string, int> changed;
        // With nothing stored yet, flipping only vibration writes one key; a key already stored is
        // written again even if unchanged.
        for (const Field& f : kFields)
            if (options.*f.value != current.*f.value || store->hasKey(f.key))
                changed[f.key] = options.*f.value ? 1 : 0;
        store->setInts(changed);
    }
    // Replaced last, because the loop above compares against the old values.
    current = options;
}

PlayOptions defaultPlayOptions(const engine::DeviceAbilities& device) {
    return {device.canVibrate, false, device.touchScreen, false};
}

void bindPlayOptions(engine::Prefs* prefs, const PlayOptions& defaults) {
    store = prefs;
    // Binding null stops further writes but keeps the options in force as they are.
    if (!prefs) return;
    current = defaults;
    for (const Field& f : kFields)
        if (auto stored = prefs->getInt(f.key)) current.*f.value = *stored != 0;
}

PlayOptionsBinding::PlayOptionsBinding(engine::Prefs* prefs, const PlayOptions& defaults)
    : prefs_(prefs) {
    bindPlayOptions(prefs, defaults);
}

PlayOptionsBinding::~PlayOptionsBinding() {
    if (store == prefs_) store = nullptr;  // a later binding is left alone
}

}  // namespace flagrunner
