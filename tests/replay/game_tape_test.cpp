// The tape runs for the player's games only: from the play scene's first frame, through the title
// and its demo, which is never taped, to the next game the player starts.
#include "replay/game_tape.h"

#include <gtest/gtest.h>

#include "scenes/game_harness.h"
#include "scenes/input_driver.h"
#include "shell/attract_mode.h"
#include "shell/demo_session.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;
using flagrunner::testing::InputDriver;

namespace {

TEST(GameTape, TapesThePlayersGamesAndNotTheTitlesDemo) {
    GameHarness g(1);
    InputDriver drive{g};
    replay::GameTape& tape = replay::GameTape::attach(g.world(), 60, 66);
    auto inScene = [&](const char* scene) { return g.world().activeScene() == scene; };

    g.frames(2);
    g.settings().Scores = 0;  // enters no table: no initials hold the title
    g.settings().Lives = 1;
    g.settings().die(nullptr);
    ASSERT_TRUE(g.until([&] { return inScene("Start"); }, 60 * 30));
    EXPECT_FALSE(tape.takeFinished()) << "the harness's game began before the tape";

    ASSERT_TRUE(g.until([&] { return g.find(DemoSession::kObjectName) && inScene("Game"); },
                        static_cast<int>(60 * (AttractMode::kIdleSeconds + 10))));
    g.frames(60);
    EXPECT_FALSE(tape.recording()) << "the demo is nobody's game";
    drive.key(engine::Key::Space);  // the player takes over: the demo ends on the title
    ASSERT_TRUE(g.until([&] { return inScene("Start") && !g.find(DemoSession::kObjectName); }));

    drive.key(engine::Key::Return);
    ASSERT_TRUE(g.until([&] { return inScene("Game"); }, 60 * 30));
    g.frames(2);
    EXPECT_TRUE(tape.recording());
    ASSERT_TRUE(g.endGameWith(700));
    g.frames(1);
    const auto game = tape.takeFinished();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->ending.score, 700);
    EXPECT_EQ(game->ending.lives, 0);
    EXPECT_FALSE(tape.takeFinished()) << "taken once";
}

}  // namespace
