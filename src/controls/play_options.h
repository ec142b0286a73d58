#pragma once
// PlayOptions: the player's choices about how the game feels, kept as preferences and read by
// whatever they change (the haptics, the shake, the touch controls). None of them changes what
// reaches the game: the press flags, and so a game's tape, are the same whatever they are.
//
// Until bindPlayOptions() runs the options are the built-in defaults, held in memory only.

namespace engine {
class Prefs;
struct DeviceAbilities;
}  // namespace engine

namespace flagrunner {

struct PlayOptions {
    bool vibration;      // haptics for flags, stuns and crashes
    bool reducedMotion;  // no shake or other motion that is only for effect
    bool floatingStick;  // the stick's base goes where the thumb lands
    bool leftHanded;     // the touch controls mirrored: the stick on the right
    bool operator==(const PlayOptions&) const = default;
};

const PlayOptions& playOptions();
// Takes `options` at once, and stores every one that changed when preferences are bound.
void setPlayOptions(const PlayOptions& options);

// The defaults for a device: vibration where it can vibrate, the floating stick on a touch
// screen, the rest off.
PlayOptions defaultPlayOptions(const engine::DeviceAbilities& device);

// Reads the options from `prefs` (a choice never made takes its default) and stores later
// changes there; nullptr unbinds, keeping the options in force. `prefs` must outlive the binding.
void bindPlayOptions(engine::Prefs* prefs, const PlayOptions& defaults);

// Binds the options to `prefs` for the life of this object (a world holds one as a service).
class PlayOptionsBinding {
  public:
    PlayOptionsBinding(engine::Prefs* prefs, const PlayOptions& defaults);
    ~PlayOptionsBinding();
    PlayOptionsBinding(const PlayOptionsBinding&) = delete;
    PlayOptionsBinding& operator=(const PlayOptionsBinding&) = delete;

  private:
    engine::Prefs* prefs_;
};

// The preference keys, one an option: 1 on, 0 off.
inline constexpr const char* kVibrationKey = "Vibration";
inline constexpr const char* kReducedMotionKey = "ReducedMotion";
inline constexpr const char* kFloatingStickKey = "FloatingStick";
inline constexpr const char* kLeftHandedKey = "LeftHanded";

}  // namespace flagrunner
