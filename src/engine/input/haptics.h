#pragma once
// Haptics: short vibrations of whatever the player holds: the phone (in the browser, through
// the page's vibrate call) or a gamepad's rumble motors. Set it on the world with
//   world.setService<engine::Haptics>(engine::deviceHaptics());
// A world without it, or a device with nothing to vibrate, simply stays still.

#include <memory>
#include <vector>

namespace engine {

class Haptics {
  public:
    // One thing that can vibrate.
    class Motor {
      public:
        virtual ~Motor() = default;
        // Strength 0..1; a new request replaces one still running.
        virtual void vibrate(int milliseconds, float strength) = 0;
    };

    void addMotor(std::shared_ptr<Motor> motor) { motors_.push_back(std::move(motor)); }
    // Every motor at once. Nothing for a length of zero or less.
    void vibrate(int milliseconds, float strength);

  private:
    std::vector<std::shared_ptr<Motor>> motors_;
};

// The device's own motors: every open gamepad's rumble, and the phone's in a browser page.
std::shared_ptr<Haptics> deviceHaptics();

}  // namespace engine
