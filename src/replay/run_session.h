#pragma once
// RunSession: what the executable adds around a run of the app: autoplay, recording a replay
// or playing one back, following the game for the summary line and the soak report.
//
//   RunSession session;
//   if (!session.prepare(options, run, error)) ...   // before the App: reads a replay, fixes rates
//   App app(options); app.open();
//   session.attach(app.world());                // hooks into the frame
//   app.run();
//   session.finish(app.framesRun(), error);     // writes the recording, checks the replay

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/command_line.h"
#include "replay/control_state.h"
#include "replay/game_summary.h"
#include "replay/replay_file.h"
#include "replay/replay_recorder.h"
#include "replay/run_options.h"

namespace engine {
class World;
}

namespace flagrunner {
class ScratchPrefs;
}

namespace flagrunner::replay {

class SoakReport;

class RunSession {
  public:
    RunSession();
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    bool prepare(engine::AppOptions& options, const RunOptions& run, std::string& error);
    void attach(engine::World& world);
    bool finish(std::int64_t frames, std::string& error);
    GameSummary summary(std::int64_t frames) const;
    // Whether a game has ended; with RunOptions::oneGame the run ends there too (as a closed
    // window would end it).
    bool gameOver() const;
    // Playing back: whether every clock reading the file holds was read.
    bool readEveryReading() const {
        return replay_ && nextReading_ == replay_->clockReadings.size();
    }
    // The soak report's lines (empty unless asked for), to print before the summary.
    std::string soakText() const;

  private:
    void afterInput(engine::World& world);
    void atFrameEnd(engine::World& world);
    // After the one game, with --autoplay-submits: whether its initials, queueing and sending
    // are still under way (bounded by a wait on the wall clock).
    bool submissionUnderWay(engine::World& world);
    bool isRecording() const { return !run_.recordPath.empty(); }

    engine::AppOptions options_;
    RunOptions run_;
    std::optional<ReplayData> replay_;  // playing back
    ReplayData recording_;              // recording: the head (rates, scene, clock readings)
    std::unique_ptr<ReplayRecorder> recorder_;  // and the frames
    std::size_t frame_ = 0;
    std::size_t nextReading_ = 0;
    std::size_t readingsPastEnd_ = 0;
    bool previousFrameInGame_ = false;
    ControlFinds finds_;  // kept between frames; `demo` is the title's demo in progress
    engine::World* world_ = nullptr;
    std::unique_ptr<GameWatch> watch_;
    std::unique_ptr<ScratchPrefs> scratch_;
    std::unique_ptr<SoakReport> soak_;
    std::optional<std::chrono::steady_clock::time_point> submitWaitEnds_;
    int queuedAtGameOver_ = 0, answersAtGameOver_ = 0, titleFramesWithoutQueue_ = 0;
};

}  // namespace flagrunner::replay
