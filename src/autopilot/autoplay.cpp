#include "autopilot/autoplay.h"

#include "autopilot/autopilot.h"
#include "autopilot/scratch_prefs.h"
#include "engine/core/world.h"
#include "leaderboard/initials_entry.h"
#include "leaderboard/score_server.h"
#include "shell/attract_mode.h"
#include "shell/interstitial.h"
#include "shell/start_control.h"

namespace flagrunner {

// Defined here, where ScratchPrefs is a complete type, as the unique_ptr member needs that to
// delete it.
AutoplayDirector::AutoplayDirector() = default;
AutoplayDirector::~AutoplayDirector() = default;

void AutoplayDirector::awake() {
    prefs_ = std::make_unique<ScratchPrefs>(world());
}

void AutoplayDirector::update() {
    closeInterstitial(world());
    engine::GameObject* title = world().find("StartControl");
    StartControl* start = title ? title->getComponent<StartControl>() : nullptr;
    if (!start) {
        titleSeconds_ = 0;
        return;
    }
    // Initials asked for (when its games count as the player's) are the player's to give, unless
    // no player is there.
    if (InitialsEntry::isOpen(world())) {
        // After the title's pause, as a player would: the game's tape is kept by then.
        titleSeconds_ += time().unscaledDeltaTime;
        if (titleSeconds_ >= kTitlePause) giveInitials();
        return;
    }
    if (start->isLoading()) return;
    if (gamesToStart > 0 && gamesStarted_ >= gamesToStart) return;
    titleSeconds_ += time().unscaledDeltaTime;
    if (titleSeconds_ < kTitlePause) return;
    titleSeconds_ = 0;
    start->StartGame();
    ++gamesStarted_;
}

void AutoplayDirector::giveInitials() {
    const ScoreServer* server = world().service<ScoreServer>();
    if (!server || server->autopilotInitials.empty()) return;
    engine::GameObject* panel = world().find(InitialsEntry::kObjectName);
    InitialsEntry* entry = panel ? panel->getComponent<InitialsEntry>() : nullptr;
    if (!entry) return;
    world().log().info("autoplay: entered as ", server->autopilotInitials);
    for (char letter : server->autopilotInitials) entry->type(letter);
    titleSeconds_ = 0;
}

engine::GameObject& startAutoplay(engine::World& world) {
    if (engine::GameObject* existing = world.find(AutoplayDirector::kObjectName)) return *existing;
    // The title's demo would play its own game over autoplay's.
    world.setService<AttractModeSwitch>(std::make_shared<AttractModeSwitch>(false));
    engine::GameObject& o = world.createObject(AutoplayDirector::kObjectName);
    o.keepOnSceneLoad = true;
    o.addComponent<AutoplayDirector>();
    o.addComponent<Autopilot>();
    return o;
}

}  // namespace flagrunner
