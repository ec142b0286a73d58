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
#include "replay/control_state.h"
#include "replay/game_tape.h"
#include "replay/replay_file.h"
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

// The game starts itself from the title (as a player would start it) until `games` games are
// over. In the first round of each the autopilot steers (`autopilotSteers`), or a player who
// sees what it would do and does the same a fifth of a second later; then the car is left to
// itself, so that the red cars soon end each game.
std::vector<replay::TapedGame> playGames(const fs::path& dataDir, int games, std::int64_t clock,
                                         bool autopilotSteers) {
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
    constexpr int kLate = 12;  // frames
    int seen[kLate] = {};
    std::int64_t frame = 0;
    app.world().drawPhase = [&](engine::World& w) {
        draw(w);
        const bool steer = !Settings::control || Settings::control->Round <= 1;
        Autopilot* pilot = nullptr;
        if (engine::GameObject* o = w.find(AutoplayDirector::kObjectName)) {
            pilot = o->getComponent<Autopilot>();
            pilot->enabled = steer;
            if (!autopilotSteers) pilot->watchOnly();
        }
        if (UI* ui = UI::control.get(); ui && (!steer || !autopilotSteers)) {
            seen[frame % kLate] = pilot ? pilot->lastDecision().direction : -1;
            const int turn = seen[(frame + 1) % kLate];
            for (int b = 0; b < 5; ++b)
                holdButton(*ui, kPlayerButtons[b], steer && !autopilotSteers && b == turn);
        }
        ++frame;
        if (auto game = replay::GameTape::of(w)->takeFinished()) taped.push_back(*game);
        if (static_cast<int>(taped.size()) == games) w.service<engine::Input>()->requestQuit();
    };
    EXPECT_EQ(app.run(), 0) << app.error();
    return taped;
}

TEST(TapedGame, TheServersCheckScoresEachTapedGameAsItWasPlayed) {
    Scratch scratch;
    const std::vector<replay::TapedGame> games =
        playGames(scratch.dir / "live", 2, 638'000'000'000'000'000, false);
    ASSERT_EQ(games.size(), 2u) << "two games are over within the hour";
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        const replay::TapedGame& game = games[i];
        EXPECT_EQ(game.ending.lives, 0);
        ASSERT_TRUE(server::precheckReplay(game.replay, 60L * 60 * 60).accepted);
        const fs::path file = scratch.dir / ("game" + std::to_string(i) + ".replay");
        std::string error;
        ASSERT_TRUE(engine::writeWholeFile(file.string(), game.replay, error)) << error;
        const fs::path verifyData = scratch.dir / ("check" + std::to_string(i));
        fs::create_directories(verifyData);
        const server::CheckResult checked = server::checkReplay(
            {file.string(), FLAGRUNNER_SOURCE_ASSETS, verifyData.string(), 60L * 60 * 60});
        // A person who does what the autopilot would, only later, is a person.
        ASSERT_TRUE(checked.accepted) << checked.error;
        EXPECT_EQ(checked.score, game.ending.score);
        EXPECT_EQ(checked.round, game.ending.round);
        EXPECT_EQ(checked.frames, game.ending.frames);
        EXPECT_FALSE(checked.marks.empty()) << "the game's key";
        EXPECT_TRUE(fs::is_empty(verifyData)) << "checking a game writes nothing to disk";
    }
}

// The autopilot's games are marked as its own on the tape; with the marks taken off (as a cheat
// would) the server still knows its play.
TEST(TapedGame, TheAutopilotsGamesAreKnownWithOrWithoutTheirMarks) {
    Scratch scratch;
    const std::vector<replay::TapedGame> games =
        playGames(scratch.dir / "live", 2, 638'000'000'000'000'000, true);
    ASSERT_EQ(games.size(), 2u);
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        const server::CheckResult marked = server::precheckReplay(games[i].replay, 60L * 60 * 60);
        EXPECT_FALSE(marked.accepted);
        EXPECT_NE(marked.error.find("autopilot"), std::string::npos) << marked.error;

        std::string why;
        std::optional<replay::ReplayData> tape = replay::decodeReplay(games[i].replay, why);
        ASSERT_TRUE(tape) << why;
        for (replay::FrameControls& f : tape->frames) {
            f.afterInput &= ~replay::kAutopilotDriving;
            f.atFrameEnd &= ~replay::kAutopilotDriving;
        }
        const std::string unmarked = replay::encodeReplay(*tape);
        ASSERT_TRUE(server::precheckReplay(unmarked, 60L * 60 * 60).accepted);
        const fs::path file = scratch.dir / ("autopilot" + std::to_string(i) + ".replay");
        ASSERT_TRUE(engine::writeWholeFile(file.string(), unmarked, why)) << why;
        const fs::path verifyData = scratch.dir / ("check-autopilot" + std::to_string(i));
        fs::create_directories(verifyData);
        const server::CheckResult checked = server::checkReplay(
            {file.string(), FLAGRUNNER_SOURCE_ASSETS, verifyData.string(), 60L * 60 * 60});
        EXPECT_FALSE(checked.accepted) << "score " << checked.score;
        EXPECT_NE(checked.error.find("autopilot"), std::string::npos) << checked.error;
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
