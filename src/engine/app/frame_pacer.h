#pragma once
// FramePacer: how many frames of game logic are due, at a fixed rate, as real time passes. A
// slow display frame is made up with extra logic frames up to a cap; lag beyond the cap (a
// stall: the window dragged, the machine asleep) is dropped rather than raced through.

#include "engine/core/rates.h"

namespace engine {

class FramePacer {
  public:
    explicit FramePacer(double framesPerSecond, int maxCatchUp = kMaxCatchUpFrames);

    // Adds `elapsedSeconds` of real time; returns the number of logic frames to run now.
    int advance(double elapsedSeconds);
    // Real time until the next logic frame is due.
    double secondsUntilNext() const;
    double frameSeconds() const { return frame_; }
    // Forgets any time owed (after a pause in the background, say).
    void reset() { owed_ = 0; }

  private:
    double frame_;
    int maxCatchUp_;
    double owed_ = 0;
};

}  // namespace engine
