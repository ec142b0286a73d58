#include "server/autopilot_likeness.h"

#include "autopilot/autopilot.h"
#include "autopilot/player_buttons.h"
#include "engine/core/hook.h"
#include "engine/core/world.h"
#include "replay/control_state.h"

namespace flagrunner::server {

namespace {
constexpr const char* kWatcherName = "AutopilotWatcher";
constexpr std::uint16_t kDirectionBits =
    replay::kRight | replay::kLeft | replay::kUp | replay::kDown;
}  // namespace

void AutopilotLikeness::attach(engine::World& world) {
    engine::GameObject& o = world.createObject(kWatcherName);
    o.keepOnSceneLoad = true;
    watcher_ = &o.addComponent<Autopilot>();
    watcher_->watchOnly();
    engine::appendHook(world.drawPhase, [this](engine::World& w) { frameEnded(w); });
}

bool AutopilotLikeness::watches(std::int64_t frame) {
    if (frame < kWatchedFirst) return true;
    const std::int64_t intoPeriod = (frame - kWatchedFirst) % kPeriod;
    if (intoPeriod == 0)
        windowStart_ = std::uniform_int_distribution<std::int64_t>(0, kPeriod - kWindow)(draw_);
    return intoPeriod >= windowStart_ && intoPeriod < windowStart_ + kWindow;
}

void AutopilotLikeness::frameEnded(engine::World& world) {
    // Set for the next frame; this frame's decision, if any, is read below.
    const bool wasWatching = watcher_->enabled;
    watcher_->enabled = watches(++frame_);
    if (!wasWatching) return;
    const int plans = watcher_->plansMade();
    if (plans == plansSeen_) return;
    plansSeen_ = plans;
    const int direction = watcher_->lastDecision().direction;
    if (direction < 0 || direction >= kDirectionButtons) return;
    // The tape's controls at this frame's end, as the replay has just set them. A car left to
    // itself tells nothing either way (and the autopilot always presses a way).
    const std::uint16_t held = replay::readControls(world) & kDirectionBits;
    if (held == 0) return;
    ++decisions_;
    if (held == (1u << direction)) ++followed_;
}

}  // namespace flagrunner::server
