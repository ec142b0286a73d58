#include "daily/daily_run.h"

#include <memory>

#include "daily/daily_card.h"
#include "engine/app/data_folder.h"
#include "engine/core/hook.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "flow/settings.h"

namespace flagrunner {

namespace {
constexpr const char* kPlayScene = "Game";
constexpr int kMomentFrames = 24;  // after the last crash: the explosion at its fullest
constexpr const char* kMomentFile = "/daily-moment.png";
}  // namespace

DailyRun& DailyRun::attach(engine::World& world) {
    DailyRun& run = world.setService(std::make_shared<DailyRun>());
    engine::appendHook(world.onSceneSwitch, [&run](engine::World& w, const std::string& scene) {
        run.sceneSwitched(w, scene);
    });
    engine::appendHook(world.drawPhase, [&run](engine::World& w) { run.atFrameEnd(w); });
    return run;
}

DailyRun* DailyRun::of(const engine::World& world) {
    return world.service<DailyRun>();
}

void DailyRun::arm() {
    armed_ = true;
}

void DailyRun::sceneSwitched(engine::World& world, const std::string& scene) {
    if (playing_) finishRun(world);
    // The run ends with its play scene; the title's demo and the next game draw from the clock
    // again.
    world.clock().setOverride(std::nullopt);
    if (scene != kPlayScene) return;
    // Any game started another way is an ordinary one.
    const bool daily = armed_ || everyGame;
    armed_ = false;
    attempt_.reset();
    ending_.reset();
    rank_.reset();
    momentPath_.clear();
    rounds_.clear();
    resultShown = false;
    framesSinceLastCrash_ = -1;
    if (!daily) return;
    const DailyDay day = DailyDay::containing(utcSeconds());
    bool counted = false;
    if (engine::Prefs* prefs = world.prefs(); prefs && !prefs->throwaway) {
        DailyRecord record = DailyRecord::load(*prefs, day);
        counted = record.begin(day);
        // Counted from its start: a run left half-way is the day's run all the same.
        if (counted && !record.save(*prefs))
            world.log().error("could not store the daily run's record in ", prefs->path());
    }
    attempt_ = DailyAttempt{day, !counted};
    world.clock().setOverride(day.layoutTicks());
    playing_ = true;
    lastLives_ = -1;
    lastScore_ = 0;
}

void DailyRun::finishRun(engine::World& world) {
    playing_ = false;
    // Left by the menu's way out: no game over, nothing to show or share.
    if (lastLives_ != 0 || rounds_.empty() || !attempt_) return;
    ending_ = Ending{lastScore_, rounds_.back().round};
    // Written at once: the card is ready before the title asks for initials.
    writeDailyCardOf(world, *this);
    engine::Prefs* prefs = world.prefs();
    if (attempt_->practice || !prefs || prefs->throwaway) return;
    DailyRecord record = DailyRecord::load(*prefs, attempt_->day);
    record.finish(attempt_->day, lastScore_);
    if (!record.save(*prefs))
        world.log().error("could not store the daily run's score in ", prefs->path());
}

void DailyRun::listed(engine::World& world, DailyDay day, int rank) {
    if (attempt_ && attempt_->day == day && !attempt_->practice) rank_ = rank;
    engine::Prefs* prefs = world.prefs();
    if (!prefs || prefs->throwaway) return;
    DailyRecord record = DailyRecord::load(*prefs, day);
    record.rank(rank);
    if (!record.save(*prefs))
        world.log().error("could not store the daily run's rank in ", prefs->path());
}

void DailyRun::atFrameEnd(engine::World& world) {
    if (!playing_) return;
    const Settings* settings = Settings::control.get();
    if (!settings) return;
    if (rounds_.empty() || rounds_.back().round != settings->Round) {
        if (!rounds_.empty() && settings->Round > rounds_.back().round)
            rounds_.back().cleared = true;
        rounds_.push_back({settings->Round, 0, false});
    }
    if (lastLives_ >= 0 && settings->Lives < lastLives_)
        rounds_.back().livesLost += lastLives_ - settings->Lives;
    lastLives_ = settings->Lives;
    lastScore_ = settings->Scores;
    // The card shows the run's last moment: the screen a little after the last crash.
    if (lastLives_ == 0 && ++framesSinceLastCrash_ == kMomentFrames) {
        auto* screen = world.service<engine::Screen>();
        const auto* data = world.service<engine::DataFolder>();
        if (screen && data) {
            momentPath_ = data->path + kMomentFile;
            screen->requestCapture(momentPath_);
        }
    }
}

}  // namespace flagrunner
