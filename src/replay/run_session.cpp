#include "replay/run_session.h"

#include <chrono>
#include <cstdlib>

#include "autopilot/autoplay.h"
#include "autopilot/scratch_prefs.h"
#include "daily/daily_run.h"
#include "engine/core/hook.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "flow/settings.h"
#include "leaderboard/initials_entry.h"
#include "leaderboard/online_scores.h"
#include "leaderboard/score_server.h"
#include "leaderboard/server_address.h"
#include "replay/build_id.h"
#include "replay/control_state.h"
#include "replay/game_tape.h"
#include "replay/soak_report.h"
#include "shell/attract_mode.h"
#include "shell/demo_label.h"

namespace flagrunner::replay {

namespace {

constexpr const char* kAutopilotInitials = "BOT";
// A submission's answer takes at most the transport's deadline; this is well past it.
constexpr auto kSubmitWait = std::chrono::seconds(30);
constexpr int kFramesToSettle = 10;

// Where the world leaderboard is: the command line's address, else the environment's; the
// browser's page talks to its own origin.
std::shared_ptr<ScoreServer> scoreServer(const RunOptions& run, bool headless,
                                         engine::World& world) {
    auto server = std::make_shared<ScoreServer>();
    server->onlineOverride = run.onlineScores;
    server->autopilotSubmits = run.autoplaySubmits;
    if (run.autoplaySubmits && headless) server->autopilotInitials = kAutopilotInitials;
#ifndef __EMSCRIPTEN__
    server->baseUrl = run.server;
    const char* env = std::getenv(ScoreServer::kEnvironment);
    if (server->baseUrl.empty() && env && *env) {
        std::string why;
        if (const auto address = parseServerAddress(env, why)) {
            server->baseUrl = address->text();
        } else {
            // Said once; the game is played on, with its own table only.
            world.log().error(
                "flagrunner: ",
                badServerAddress(std::string("$") + ScoreServer::kEnvironment, env, why),
                "; online scores are off");
            server->onlineOverride = false;
        }
    }
#else
    (void)world;
#endif
    return server;
}

}  // namespace

RunSession::RunSession() = default;
RunSession::~RunSession() = default;

// Changes `options` in place, so the app has to be made from the same object afterwards: a replay
// of 3600 frames sets frames to 3600 and replaces the rates and scene given on the command line.
bool RunSession::prepare(engine::AppOptions& options, const RunOptions& run, std::string& error) {
    run_ = run;
    if (!run.replayPath.empty()) {
        replay_ = readReplayFile(run.replayPath, error);
        if (!replay_) return false;
        options.logicRate = replay_->logicRate;
        options.physicsRate = replay_->physicsRate;
        options.scene = replay_->scene;
        options.frames = static_cast<long>(replay_->frames.size());
        if (replay_->frames.empty()) {
            error = run.replayPath + ": replay file holds no frames";
            return false;
        }
    }
    // Copied only after a replay has overwritten the rates and scene, so that attach() works with
    // the values the run really uses.
    options_ = options;
    if (isRecording()) {
        // Opened before the run starts, so a path that cannot be written is reported now and not
        // after a whole game has been played.
        recorder_ = std::make_unique<ReplayRecorder>();
        if (!recorder_->open(run.recordPath, error)) return false;
    }
    return true;
}

void RunSession::attach(engine::World& world) {
    world_ = &world;
    if (isRecording()) {
        recording_.build = buildIdentity();
        recording_.logicRate = options_.logicRate;
        recording_.physicsRate = options_.physicsRate;
        recording_.frameSeconds = 1.0 / options_.logicRate;
        recording_.scene = options_.scene;
        if (const engine::Prefs* prefs = world.prefs())
            recording_.storedHighScore = prefs->getInt(Settings::kHighScoreKey);
        world.clock().onRead = [this](std::int64_t t) { recording_.clockReadings.push_back(t); };
    }
    if (replay_) {
        // A replay never writes the player's high score; it starts from the recording's.
        scratch_ = std::make_unique<ScratchPrefs>(world, replay_->storedHighScore);
        world.clock().setSource([this]() -> std::int64_t {
            const auto& readings = replay_->clockReadings;
            if (nextReading_ < readings.size()) return readings[nextReading_++];
            ++readingsPastEnd_;
            return readings.empty() ? 0 : readings.back();
        });
    }
    // Each game is taped for the world leaderboard; a replay being played back is not a game.
    if (!replay_) {
        GameTape::attach(world, options_.logicRate, options_.physicsRate);
        DailyRun::attach(world).everyGame = run_.daily;
        world.setService(scoreServer(run_, options_.headless, world));
    }
    watch_ = std::make_unique<GameWatch>(world);
    if (run_.soakReport) soak_ = std::make_unique<SoakReport>();
    // The title's demo would play its own game over the one being replayed (autoplay turns it
    // off itself).
    if (replay_) {
        world.setService<AttractModeSwitch>(std::make_shared<AttractModeSwitch>(false));
        world.setService(std::make_shared<ReplayPlayback>());  // the screen says so
    }
    if (run_.autoplay) {
        auto* director = startAutoplay(world).getComponent<AutoplayDirector>();
        if (director && run_.oneGame) director->gamesToStart = 1;
    }

    engine::appendHook(world.inputPhase, [this](engine::World& w) { afterInput(w); });
    engine::appendHook(world.drawPhase, [this](engine::World& w) { atFrameEnd(w); });
}

void RunSession::afterInput(engine::World& world) {
    const bool inGame = world.activeScene() == "Game";
    if (isRecording()) {
        // Leaving the play scene shows only now, once the switch at the last frame's end is done.
        if (FrameControls* last = recorder_->currentFrame();
            last && previousFrameInGame_ && !inGame)
            last->atFrameEnd |= kLeavesGame;
        // Has to follow the check above: until this call currentFrame() is still the previous
        // frame, the one that gets the leaving flag.
        recorder_->beginFrame(readControls(world, finds_));
    }
    if (replay_ && frame_ < replay_->frames.size())
        applyControls(world, replay_->frames[frame_].afterInput);
}

void RunSession::atFrameEnd(engine::World& world) {
    if (FrameControls* frame = isRecording() ? recorder_->currentFrame() : nullptr)
        frame->atFrameEnd = readControls(world, finds_);
    // Playing back, the demo's game is driven by the file like any other: the file says when the
    // title's demo played.
    bool demoPlaying = finds_.demo.get(world) != nullptr;
    if (replay_ && frame_ < replay_->frames.size()) {
        applyControls(world, replay_->frames[frame_].atFrameEnd);
        demoPlaying = (replay_->frames[frame_].atFrameEnd & kDemoPlaying) != 0;
    }
    ++frame_;
    previousFrameInGame_ = world.activeScene() == "Game";
    watch_->observe(world, demoPlaying);
    if (soak_) soak_->observe(world);
    if (run_.oneGame && watch_->gameOver() && !submissionUnderWay(world))
        if (engine::Input* input = world.service<engine::Input>()) input->requestQuit();
}

bool RunSession::submissionUnderWay(engine::World& world) {
    if (!run_.autoplaySubmits) return false;
    const OnlineScores* online = OnlineScores::control.get();
    const auto now = std::chrono::steady_clock::now();
    if (!submitWaitEnds_) {
        // Time on the wall, not in frames: a headless run's frames go by far faster than a
        // server answers.
        submitWaitEnds_ = now + kSubmitWait;
        queuedAtGameOver_ = online ? online->gamesQueued() : 0;
        answersAtGameOver_ = online ? online->sendsAnswered() : 0;
    }
    if (now >= *submitWaitEnds_) {
        world.log().error("autoplay: no answer to the game's submission in time");
        return false;
    }
    if (world.activeScene() != "Start" || InitialsEntry::isOpen(world)) return true;
    if (!online || !online->enabled()) return false;
    if (online->gamesQueued() == queuedAtGameOver_) {
        // The title asks for nothing when the game enters no table: nothing to send.
        return ++titleFramesWithoutQueue_ < kFramesToSettle;
    }
    return online->sendsAnswered() == answersAtGameOver_;
}

bool RunSession::gameOver() const {
    return watch_ && watch_->gameOver();
}

GameSummary RunSession::summary(std::int64_t frames) const {
    // Before attach() there is no watch, so only the frame count is filled in.
    return watch_ ? watch_->summary(frames) : GameSummary{0, 0, 0, 0, frames};
}

std::string RunSession::soakText() const {
    return soak_ ? soak_->text() : std::string();
}

// The clock hook goes first, so nothing more is added to recording_ while it is written. The
// scratch preferences are restored ahead of the early returns, so a failed check still gives the
// player's own back.
bool RunSession::finish(std::int64_t frames, std::string& error) {
    if (world_ && isRecording()) world_->clock().onRead = nullptr;
    if (scratch_) scratch_->restore();
    const GameSummary ended = summary(frames);
    if (isRecording()) {
        if (!recorder_->finish(recording_, ended, error)) return false;
    }
    if (replay_) {
        if (!(ended == replay_->ending)) {
            error = "replay did not end as recorded: recorded " + summaryLine(replay_->ending) +
                    ", replayed " + summaryLine(ended);
            return false;
        }
        // Catches both directions. With 10 readings in the file, a run that asks 9 times leaves
        // nextReading_ at 9, and one that asks 12 times ends with 10 and 2 past the end.
        if (nextReading_ != replay_->clockReadings.size() || readingsPastEnd_ != 0) {
            error = "replay did not read the clock as recorded";
            return false;
        }
    }
    // Judged last, so a stalled run has still written its recording.
    if (soak_ && !soak_->healthy(error)) return false;
    return true;
}

}  // namespace flagrunner::replay
