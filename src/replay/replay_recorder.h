#pragma once
// ReplayRecorder: records a run as it goes. The frames stream to a scratch file (removed by
// the system however the run ends) in large pieces, so a long run costs no memory for them;
// finish() writes the replay file whole, or not at all. The clock readings stay in memory:
// the game reads the clock a few times a round.

#include <cstdint>
#include <cstdio>
#include <string>

#include "replay/replay_file.h"

namespace flagrunner::replay {

class ReplayRecorder {
  public:
    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Checks that `path` can be written, and opens the scratch file for the frames.
    bool open(const std::string& path, std::string& error);
    // A new frame; the one before it is final from now on.
    void beginFrame(std::uint16_t afterInput);
    // The frame in progress (the last one begun), while it may still change.
    FrameControls* currentFrame() { return hasCurrent_ ? &current_ : nullptr; }
    std::uint64_t frames() const { return frames_ + (hasCurrent_ ? 1 : 0); }
    // `head` gives the rates, scene, stored high score and clock readings; its frames are
    // ignored. Writes the replay file; false with `error` if any write failed.
    bool finish(const ReplayData& head, const GameSummary& ending, std::string& error);

  private:
    void spill();

    std::string path_;
    std::FILE* spool_ = nullptr;
    std::string buffer_;
    FrameControls current_;
    bool hasCurrent_ = false;
    std::uint64_t frames_ = 0;  // frames passed to the buffer or the spool
    bool spoolFailed_ = false;
};

}  // namespace flagrunner::replay
