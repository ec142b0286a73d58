// The play options: defaults from the device, the player's choices kept across runs, and a
// choice left alone following the device.
#include "controls/play_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/device_abilities.h"
#include "engine/core/prefs.h"

using namespace flagrunner;

namespace {

class PlayOptionsTest : public ::testing::Test {
  protected:
    std::string path = (std::filesystem::temp_directory_path() /
                        ("flagrunner-options-" + std::to_string(::getpid()) + ".txt"))
                           .string();
    void TearDown() override {
        bindPlayOptions(nullptr, {});
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(path + ".bak", ignored);
    }
};

TEST_F(PlayOptionsTest, DefaultsFollowTheDevice) {
    struct Case {
        engine::DeviceAbilities device;
        PlayOptions expected;
    };
    const Case cases[] = {
        {{true, true}, {true, false, true, false}},      // a phone
        {{false, true}, {true, false, false, false}},    // a desktop (a gamepad may rumble)
        {{true, false}, {false, false, true, false}},    // a tablet's browser with no vibration
        {{false, false}, {false, false, false, false}},  // a desktop browser
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultPlayOptions(c.device), c.expected)
            << c.device.touchScreen << c.device.canVibrate;
    }
}

TEST_F(PlayOptionsTest, ChoicesAreKeptAndTheRestFollowTheDevice) {
    {
        engine::Prefs prefs(path);
        PlayOptionsBinding bound(&prefs, {true, false, true, false});
        EXPECT_EQ(playOptions(), (PlayOptions{true, false, true, false}));
        PlayOptions o = playOptions();
        o.leftHanded = true;
        o.vibration = false;
        setPlayOptions(o);
        EXPECT_EQ(playOptions(), o);
        EXPECT_FALSE(prefs.hasKey(kFloatingStickKey)) << "a choice never made is not written";
    }
    // The next run, on a device whose defaults differ: the choices stand, the rest follow it.
    engine::Prefs again(path);
    PlayOptionsBinding bound(&again, {true, true, false, false});
    EXPECT_EQ(playOptions(), (PlayOptions{false, true, false, true}));
    EXPECT_EQ(again.getInt(kLeftHandedKey, -1), 1);
    EXPECT_EQ(again.getInt(kVibrationKey, -1), 0);
}

TEST_F(PlayOptionsTest, UnboundOptionsHoldInMemoryOnly) {
    {
        engine::Prefs prefs(path);
        PlayOptionsBinding bound(&prefs, {false, false, false, false});
    }  // the binding ends with its object
    setPlayOptions({false, true, false, false});
    EXPECT_TRUE(playOptions().reducedMotion);
    engine::Prefs prefs(path);
    EXPECT_FALSE(prefs.hasKey(kReducedMotionKey));
}

}  // namespace
