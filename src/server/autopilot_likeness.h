#pragma once
// AutopilotLikeness: tells the built-in autopilot's play from a person's by letting a second
// autopilot watch the replayed game (pressing nothing) and counting how often the tape held
// exactly the direction it chose. The autopilot plays the same in the same game, so its own
// tape agrees at almost every decision; a person agrees at far fewer, and lets go, turns
// early and late.
//
// Planning costs several times what a frame of the game does, so the watcher decides only in
// the first half minute and then in a short window at a place drawn at random in each
// hundred seconds: a tape cannot know where it is watched.

#include <cstdint>
#include <random>

namespace engine {
class World;
}

namespace flagrunner {
class Autopilot;
}

namespace flagrunner::server {

class AutopilotLikeness {
  public:
    // Decisions looked at before a tape can be called the autopilot's, and the share of them
    // the tape must have followed.
    static constexpr std::int64_t kMinDecisions = 200;
    static constexpr double kAutopilotShare = 0.8;
    static constexpr std::int64_t kWatchedFirst = 1800, kWindow = 300, kPeriod = 6000;

    // Adds the watching autopilot and hooks into the frame end (after whatever is hooked).
    void attach(engine::World& world);
    std::int64_t decisions() const { return decisions_; }
    std::int64_t followed() const { return followed_; }
    bool looksLikeAutopilot() const {
        return decisions_ >= kMinDecisions &&
               static_cast<double>(followed_) >= kAutopilotShare * static_cast<double>(decisions_);
    }

  private:
    void frameEnded(engine::World& world);
    bool watches(std::int64_t frame);

    Autopilot* watcher_ = nullptr;
    std::mt19937 draw_{std::random_device{}()};
    std::int64_t frame_ = 0, windowStart_ = 0;
    int plansSeen_ = 0;
    std::int64_t decisions_ = 0, followed_ = 0;
};

}  // namespace flagrunner::server
