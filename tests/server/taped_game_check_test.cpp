// Every game the player finishes is taped as a replay that opens in the play scene, and the
// server's check of that tape scores it exactly as it was played: also for a game that is not the
// first of the run, whose scene switch came after a title, other games and their leftovers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "autopilot/autopilot.h"
#include "autopilot/autoplay.h"
#include "autopilot/player_buttons.h"
#include "engine/app/app.h"
#include "engine/assets/level_loader.h"
#include "engine/core/file_write.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "flow/settings.h"
#include "replay/game_tape.h"
#include "replay/run_session.h"
#include "scenes/scenes.h"
#include "server/replay_check.h"
#include "shell/interstitial.h"
#include "shell/start_control.h"

using namespace flagrunner;

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("flagrunner-tape-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
};

// The game plays itself from the title (as a player would start it) until `games` games are over.
std::vector<replay::TapedGame> playGames(const fs::path& dataDir, int games, std::int64_t clock) {
    engine::AppOptions options;
    options.headless = true;
    options.drawEveryFrame = false;
    options.assetsDir = FLAGRUNNER_SOURCE_ASSETS;
    options.dataDir = dataDir.string();
    options.frames = 60L * 60 * 60;
    replay::RunOptions run;
    run.autoplay = true;
    replay::RunSession session;
    std::string error;
    EXPECT_TRUE(session.prepare(options, run, error)) << error;
    std::vector<replay::TapedGame> taped;
    engine::App app(options);
    EXPECT_TRUE(app.open()) << app.error();
    engine::addLevelResolver(app.world(), app.assets(), "Wall");
    registerScenes(app.world());
    // A clock that moves a second at each reading: the same games every run.
    app.world().clock().setSource([&clock] { return clock += 10'000'000; });
    session.attach(app.world());
    auto draw = app.world().drawPhase;
    app.world().drawPhase = [&](engine::World& w) {
        draw(w);
        // The autopilot steers the first round only and then lets go, so that the red cars soon
        // end each game.
        const bool steer = !Settings::control || Settings::control->Round <= 1;
        if (engine::GameObject* o = w.find(AutoplayDirector::kObjectName))
            o->getComponent<Autopilot>()->enabled = steer;
        if (UI* ui = UI::control.get(); ui && !steer)
            for (const PlayerButton& button : kPlayerButtons) holdButton(*ui, button, false);
        if (auto game = replay::GameTape::of(w)->takeFinished()) taped.push_back(*game);
        if (static_cast<int>(taped.size()) == games) w.service<engine::Input>()->requestQuit();
    };
    EXPECT_EQ(app.run(), 0) << app.error();
    return taped;
}

TEST(TapedGame, TheServersCheckScoresEachTapedGameAsItWasPlayed) {
    Scratch scratch;
    const std::vector<replay::TapedGame> games =
        playGames(scratch.dir / "live", 2, 638'000'000'000'000'000);
    ASSERT_EQ(games.size(), 2u) << "two games are over within the hour";
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        const replay::TapedGame& game = games[i];
        EXPECT_GT(game.ending.score, 0) << "the autopilot takes flags";
        EXPECT_EQ(game.ending.lives, 0);
        ASSERT_TRUE(server::precheckReplay(game.replay, 60L * 60 * 60).accepted);
        const fs::path file = scratch.dir / ("game" + std::to_string(i) + ".replay");
        std::string error;
        ASSERT_TRUE(engine::writeWholeFile(file.string(), game.replay, error)) << error;
        const fs::path verifyData = scratch.dir / ("check" + std::to_string(i));
        fs::create_directories(verifyData);
        const server::CheckResult checked = server::checkReplay(
            {file.string(), FLAGRUNNER_SOURCE_ASSETS, verifyData.string(), 60L * 60 * 60});
        ASSERT_TRUE(checked.accepted) << checked.error;
        EXPECT_EQ(checked.score, game.ending.score);
        EXPECT_EQ(checked.round, game.ending.round);
        EXPECT_EQ(checked.frames, game.ending.frames);
        EXPECT_TRUE(fs::is_empty(verifyData)) << "checking a game writes nothing to disk";
    }
}

}  // namespace

namespace {

// A player's game from the title, the car left to itself, whose game-over ad the player looks at
// for `adFrames` frames before closing it.
replay::TapedGame playerGameWithAdUp(const fs::path& dataDir, int adFrames) {
    engine::AppOptions options;
    options.headless = true;
    options.drawEveryFrame = false;
    options.assetsDir = FLAGRUNNER_SOURCE_ASSETS;
    options.dataDir = dataDir.string();
    options.frames = 60L * 60 * 20;
    engine::App app(options);
    EXPECT_TRUE(app.open()) << app.error();
    engine::addLevelResolver(app.world(), app.assets(), "Wall");
    registerScenes(app.world());
    std::int64_t clock = 640'000'000'000'000'000;
    app.world().clock().setSource([&clock] { return clock += 10'000'000; });
    replay::GameTape::attach(app.world(), options.logicRate, options.physicsRate);
    bool started = false;
    int adShown = 0;
    replay::TapedGame taped;
    auto draw = app.world().drawPhase;
    app.world().drawPhase = [&](engine::World& w) {
        if (draw) draw(w);
        if (engine::GameObject* o = w.find("StartControl"); o && !started) {
            o->getComponent<StartControl>()->StartGame();
            started = true;
        }
        if (interstitialShowing(w) && ++adShown >= adFrames) closeInterstitial(w);
        if (auto game = replay::GameTape::of(w)->takeFinished()) {
            taped = *game;
            w.service<engine::Input>()->requestQuit();
        }
    };
    EXPECT_EQ(app.run(), 0) << app.error();
    EXPECT_GE(adShown, adFrames) << "the game over showed its ad";
    return taped;
}

}  // namespace

TEST(TapedGame, AGameWhoseAdStayedUpIsScoredAsItWasPlayed) {
    Scratch scratch;
    for (const int adFrames : {1, 45}) {
        SCOPED_TRACE("the ad up for " + std::to_string(adFrames) + " frames");
        const replay::TapedGame game =
            playerGameWithAdUp(scratch.dir / ("live" + std::to_string(adFrames)), adFrames);
        ASSERT_EQ(game.ending.lives, 0);
        const fs::path file = scratch.dir / ("ad" + std::to_string(adFrames) + ".replay");
        std::string error;
        ASSERT_TRUE(engine::writeWholeFile(file.string(), game.replay, error)) << error;
        const fs::path verifyData = scratch.dir / ("check-ad" + std::to_string(adFrames));
        fs::create_directories(verifyData);
        const server::CheckResult checked = server::checkReplay(
            {file.string(), FLAGRUNNER_SOURCE_ASSETS, verifyData.string(), 60L * 60 * 60});
        ASSERT_TRUE(checked.accepted) << checked.error;
        EXPECT_EQ(checked.score, game.ending.score);
        EXPECT_EQ(checked.frames, game.ending.frames);
    }
}
