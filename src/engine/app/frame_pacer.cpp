#include "engine/app/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kRoundingSlack = 1e-9;  // a frame's worth of time due "exactly" counts
// A display frame this close to a whole number of logic frames is taken as exactly that many:
// vsync timing jitters, and a 60 Hz display should run one logic frame per frame, not 0 or 2.
constexpr double kSnapSeconds = 0.0005;
}  // namespace

FramePacer::FramePacer(double framesPerSecond, int maxCatchUp)
    : frame_(1.0 / std::max(framesPerSecond, 1.0)), maxCatchUp_(std::max(maxCatchUp, 1)) {}

int FramePacer::advance(double elapsedSeconds) {
    for (int k = 1; snap_ && k <= maxCatchUp_; ++k) {
        if (std::abs(elapsedSeconds - k * frame_) < kSnapSeconds) {
            elapsedSeconds = k * frame_;
            break;
        }
    }
    if (elapsedSeconds > 0) owed_ += elapsedSeconds;
    int due = 0;
    while (owed_ + kRoundingSlack >= frame_ && due < maxCatchUp_) {
        owed_ -= frame_;
        ++due;
    }
    if (owed_ + kRoundingSlack >= frame_) owed_ = 0;  // still behind after the cap: drop the lag
    owed_ = std::max(owed_, 0.0);
    return due;
}

double FramePacer::secondsUntilNext() const {
    return std::max(0.0, frame_ - owed_);
}

}  // namespace engine
