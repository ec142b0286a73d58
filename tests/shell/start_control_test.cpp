// The title scene's start and loading bar, the settings menu's pause, and the keyboard.
#include "shell/start_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "scenes/game_harness.h"
#include "scenes/start_scene.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

TEST(Title, StartShowsTheBarHidesTheRockAndLoadsTheGameBehindIt) {
    GameHarness g(1);
    g.world().loadScene("Start");
    g.frames(1);
    ASSERT_EQ(g.world().activeScene(), "Start");
    auto* start = g.find("StartControl")->getComponent<StartControl>();
    EXPECT_FALSE(start->StatusBar->activeSelf());
    EXPECT_TRUE(start->Rock->activeSelf());
    start->StartGame();
    start->StartGame();  // a second press starts nothing more
    EXPECT_TRUE(start->StatusBar->activeSelf());
    EXPECT_FALSE(start->Rock->activeSelf());
    auto* fill = start->StatusPrecess->getComponent<engine::RectTransform>();
    float last = 0;
    bool grew = false;
    std::vector<float> widths;
    while (g.world().activeScene() == "Start") {
        g.frames(1);
        // The frame just run may have switched scenes, and then the title's objects, fill among
        // them, must no longer be read.
        if (g.world().activeScene() != "Start") break;
        const float width = fill->size().x;
        grew |= width > last;
        EXPECT_GE(width, last);
        EXPECT_LE(width, 845.0f);
        last = width;
        widths.push_back(width);
    }
    EXPECT_TRUE(grew);
    // The play scene loads in seventeen steps, so progress moves in eighteenths of the bar; half
    // way is 422.5 units.
    EXPECT_NE(std::find(widths.begin(), widths.end(), 422.5f), widths.end());
    // Turns each width back into a count of eighteenths, which must be whole: 422.5 * 18 / 845 is
    // 9, while a width of 400 would give about 8.52 and fail.
    for (float width : widths) {
        const float steps = width * 18 / 845;
        EXPECT_FLOAT_EQ(steps, std::round(steps)) << width;
    }
    EXPECT_EQ(g.world().activeScene(), "Game");
    g.frames(1);
    ASSERT_TRUE(Settings::control);
    EXPECT_TRUE(Settings::control->isGameStart) << "a fresh game in round 1";
}

TEST(Menu, PausesTimeAndResumesWhereItStood) {
    GameHarness g(1);
    g.frames(2);
    g.ui().openSettingMenu();
    const engine::Vec3 car = g.find("Car")->position();
    const float fuel = g.settings().Fuel;
    // Frames keep running while the menu is open, but with time stopped, so 120 of them must leave
    // the car and the fuel where they were.
    g.frames(120);
    EXPECT_EQ(g.find("Car")->position(), car);
    EXPECT_FLOAT_EQ(g.settings().Fuel, fuel);
    EXPECT_TRUE(g.ui().isMenuOpen());
    g.ui().closeSettingMenu();
    // Movement within ten frames also shows that the car stood still above because of the menu,
    // not because it never moves.
    g.frames(10);
    EXPECT_NE(g.find("Car")->position(), car);
    // The time scale belongs to the world, not to a scene, so a 0 left by the open menu would
    // carry over into the next scene if nothing reset it.
    g.ui().openSettingMenu();
    g.settings().exit();
    g.frames(1);
    EXPECT_EQ(g.world().time().timeScale, 1) << "leaving from the menu runs time again";
}

TEST(Menu, SoundSwitchSetsTheListenerVolume) {
    GameHarness g(1);
    g.frames(2);
    auto* audio = g.world().service<engine::AudioSystem>();
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 1);
    g.ui().clickSoundIcon();
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 0);
    g.ui().clickSoundIcon();
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 1);
}

TEST(Keyboard, KeysPressAndReleaseThePadFlagsAndEscapeTogglesTheMenu) {
    GameHarness g(1);
    auto& input = g.world().setService<engine::Input>(std::make_shared<engine::Input>());
    g.frames(2);
    auto frame = [&](auto&& feed) {
        input.beginFrame();
        feed();
        g.world().runFrame(flagrunner::testing::kFrame);
    };
    frame([&] { input.setKey(engine::Key::A, true); });
    EXPECT_TRUE(g.ui().isPressLeft);
    // Nothing is fed here: the key state outlasts beginFrame, so a key stays down until it is
    // released.
    frame([] {});
    EXPECT_TRUE(g.ui().isPressLeft) << "held";
    frame([&] { input.setKey(engine::Key::A, false); });
    EXPECT_FALSE(g.ui().isPressLeft);
    frame([&] { input.setKey(engine::Key::Space, true); });
    EXPECT_TRUE(g.ui().isPressFart);
    frame([&] { input.setKey(engine::Key::Space, false); });
    EXPECT_FALSE(g.ui().isPressFart);
    frame([&] { input.setKey(engine::Key::Escape, true); });
    EXPECT_TRUE(g.ui().isMenuOpen());
    EXPECT_EQ(g.world().time().timeScale, 0);
    // The menu toggles on the press, so Escape has to be let go first; left down, the next frame
    // would be a hold and not a second press.
    frame([&] { input.setKey(engine::Key::Escape, false); });
    frame([&] { input.setKey(engine::Key::Escape, true); });
    EXPECT_FALSE(g.ui().isMenuOpen());
    // The menu was just seen closed and Escape is only held over from the frame before, so the
    // lost focus must be what opens it.
    frame([&] { input.loseFocus(); });
    EXPECT_TRUE(g.ui().isMenuOpen()) << "losing focus pauses the game";
}

}  // namespace

#include "presentation/music_control.h"

namespace {

TEST(MusicHolder, LoadingItsSceneAgainLeavesExactlyOneAlive) {
    // A bare World instead of the harness, so that no other game objects get into the counts
    // below.
    engine::World world;
    world.registerScene("Title",
                        {{}, [](engine::World& w) {
                             w.createObject("Music").addComponent<flagrunner::MusicControl>();
                         }});
    world.registerScene("Other", {{}, [](engine::World&) {}});
    // Title is loaded three times and its builder creates a Music object each time, yet one must
    // remain. Other creates nothing, so the music has to outlive a scene change on its own.
    for (const char* scene : {"Title", "Other", "Title", "Title"}) {
        world.loadScene(scene);
        world.runFrame(flagrunner::testing::kFrame);
    }
    EXPECT_EQ(world.findAllWithTag("").size(), 1u) << "one music object, nothing else";
    EXPECT_TRUE(flagrunner::MusicControl::control);
    EXPECT_TRUE(flagrunner::MusicControl::control->gameObject().keepOnSceneLoad);
    engine::GameObject* first = &flagrunner::MusicControl::control->gameObject();
    // No frame runs after this load, so the same object and the count of one must hold straight
    // after the call.
    world.loadScene("Title");
    EXPECT_EQ(&flagrunner::MusicControl::control->gameObject(), first) << "the first one plays on";
    EXPECT_EQ(world.findAllWithTag("").size(), 1u);
}

}  // namespace
