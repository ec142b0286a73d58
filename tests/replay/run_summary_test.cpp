// A run's summary is the player's game: the title's demo that starts after the game over plays
// on, but the summary still reports the game the player played, and a replay of the run agrees.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "replay/run_session.h"
#include "scenes/game_harness.h"
#include "scenes/input_driver.h"
#include "shell/demo_session.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;
using flagrunner::testing::InputDriver;

namespace {

struct RunEnd {
    replay::GameSummary summary;
    int frames = 0;
    bool demoScored = false;
};

// Recording: a game nobody steers, lost to the red cars, then the title until its demo has taken a
// flag. Playing back: the same number of frames from the file.
RunEnd runThrough(const replay::RunOptions& runOptions, int playBackFrames = 0) {
    GameHarness g(1);
    InputDriver drive{g};
    replay::RunSession session;
    std::string error;
    engine::AppOptions options;
    if (!playBackFrames) options.scene = "Game";
    EXPECT_TRUE(session.prepare(options, runOptions, error)) << error;
    session.attach(g.world());
    RunEnd out;
    drive.frame();
    ++out.frames;
    constexpr int kLimit = 60 * 60 * 15;  // the red cars take the idle car's lives well before
    while (playBackFrames ? out.frames < playBackFrames : out.frames < kLimit) {
        drive.frame();
        ++out.frames;
        if (!playBackFrames && g.find(DemoSession::kObjectName) && Settings::control &&
            Settings::control->Scores > 0) {
            out.demoScored = true;
            break;
        }
    }
    out.summary = session.summary(out.frames);
    EXPECT_TRUE(session.finish(out.frames, error)) << error;
    return out;
}

TEST(RunSummary, TheTitlesDemoAfterTheGameOverIsNotTheRunsGame) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("flagrunner-demo-" + std::to_string(::getpid()) + ".replay");
    replay::RunOptions recording;
    recording.recordPath = file.string();
    const RunEnd played = runThrough(recording);
    ASSERT_TRUE(played.demoScored) << "the title's demo starts and takes a flag";
    EXPECT_EQ(played.summary.score, 0) << "nobody steered the player's car: no flag";
    EXPECT_EQ(played.summary.lives, 0) << "the player's game, over; not the demo's";

    replay::RunOptions playback;
    playback.replayPath = file.string();
    // finish() also checks that the playback ends as the recording did.
    const RunEnd replayed = runThrough(playback, played.frames);
    std::filesystem::remove(file);
    EXPECT_EQ(replayed.summary, played.summary);
}

}  // namespace
