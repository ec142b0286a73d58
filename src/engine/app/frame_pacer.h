#pragma once
// FramePacer: how many frames of game logic are due, at a fixed rate, as real time passes. A
// slow display frame is made up with extra logic frames up to a cap; lag beyond the cap (a
// stall: the window dragged, the machine asleep) is dropped rather than raced through.
//
// Under vsync a display frame that measures close to a whole number of logic frames counts as
// exactly that many (its timing jitters). A loop that paces itself by sleeping turns that off:
// it wakes a little late every frame, and snapping the lateness away would slow the game down.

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
    // Real time past the last frame run, not yet owed a frame: how far a picture shown now
    // lies beyond the newest logic frame.
    double owedSeconds() const { return owed_; }
    // Forgets any time owed (after a pause in the background, say).
    void reset() { owed_ = 0; }
    // Forgets any time owed and makes the next frame due at once (after waiting on events).
    void dueNow() { owed_ = frame_; }
    void snapToDisplay(bool on) { snap_ = on; }

  private:
    double frame_;
    int maxCatchUp_;
    double owed_ = 0;
    bool snap_ = true;
};

}  // namespace engine
