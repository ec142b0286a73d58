/*
 * Plays the game through its own buttons, with update() running the loop. Once a game has started
 * and has a wall map, it plans when the car heads for a new cell or when a frame count runs out. A
 * plan refills situation_ from the world, sets the risk to accept from the time since the flag
 * count last changed and from signs of driving back and forth, and asks the planner for a
 * decision. That decision goes out through press() and pressSmoke(), which touch no button while
 * pressesButtons_ is off.
 */
#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "autopilot/player_buttons.h"
#include "controls/ui.h"
#include "enemies/red_car.h"
#include "engine/core/world.h"
#include "flow/settings.h"
#include "player/move.h"

namespace flagrunner {

namespace {
constexpr int kMaxHunters = 5;
constexpr int kMaxRocks = 9;
constexpr float kStepTolerance = 1e-4f;  // keeps 1 / 0.1 at ten steps, not eleven

// Object names the game gives (looked up by name, so no list is built per frame).
struct Names {
    struct Flag {
        std::string name;
        FlagEffect effect;
    };
    std::string hunters[kMaxHunters], rocks[kMaxRocks];
    std::vector<Flag> flags;  // in the table's order
    Names() {
        for (int i = 0; i < kMaxHunters; ++i) hunters[i] = "RedCar" + std::to_string(i + 1);
        for (int i = 0; i < kMaxRocks; ++i) rocks[i] = "Rock" + std::to_string(i);
        for (const FlagKind& kind : kFlagKinds)
            for (int n = 1; n <= kind.perRound; ++n)
                flags.push_back({flagName(kind, n), kind.effect});
    }
};
const Names& names() {
    static const Names n;
    return n;
}

// Steps of a trip of one cell: the last step lands on the centre and the next one decides.
float stepsPerCell(float stepDistance) {
    // At 0.1 a step this is ceil(10 - 0.0001) = 10 steps, plus the deciding one: 11.
    return std::ceil(1 / stepDistance - kStepTolerance) + 1;
}

}  // namespace

// Cells a hunter crosses while the player's car crosses one. The car moves per physics step and
// the hunter per frame, so both trips are compared in seconds: 11 steps of 1/66 s against 5 frames
// of 1/60 s (speed 0.2) is 1/6 over 1/12, a pace of 2.
float Autopilot::huntersPace(float speedPerFrame) const {
    const Move* car = Move::control.get();
    const float frame = time().unscaledDeltaTime > 0 ? time().unscaledDeltaTime : 1.0f / 60;
    const float step = time().fixedDeltaTime > 0 ? time().fixedDeltaTime : 1.0f / 66;
    const float playerCellSeconds = stepsPerCell(car ? car->stepDistance() : 0.1f) * step;
    if (speedPerFrame <= 0) return 1;
    const float hunterCellSeconds = std::ceil(1 / speedPerFrame - kStepTolerance) * frame;
    return playerCellSeconds / hunterCellSeconds;
}

// Rebuilds every list from scratch, so an object the world no longer finds by name drops out of
// the next plan.
void Autopilot::readSituation(const Settings& settings, const Move& car) {
    autopilot::Situation& s = situation_;
    const engine::World& w = world();
    s.carPosition = car.gameObject().position().xy();
    s.carDestination = car.destination();
    s.carDirection = car.direction();
    s.fuel = settings.Fuel;
    s.smokeArmed = car.readyToFart;

    const bool held = Settings::isChallengingStage(settings.Round) && settings.Fuel > 0;
    s.hunters.clear();
    for (const std::string& name : names().hunters) {
        const engine::GameObject* o = w.find(name);
        const RedCar* rc = o ? o->getComponent<RedCar>() : nullptr;
        if (!rc) continue;
        autopilot::Hunter h;
        h.position = o->position().xy();
        h.next = rc->nextPos.xy();
        h.pace = huntersPace(rc->speed);
        h.delayCells = rc->isFaint ? kStunDelayCells : 0;
        h.parked = held;
        s.hunters.push(h);
    }
    s.rocks.clear();
    for (const std::string& name : names().rocks)
        if (const engine::GameObject* o = w.find(name)) s.rocks.push(o->position().xy());
    s.flags.clear();
    for (const Names::Flag& flag : names().flags)
        if (const engine::GameObject* o = w.find(flag.name))
            s.flags.push({o->position().xy(), flag.effect});
}

void Autopilot::press(UI& ui, int direction) {
    if (!pressesButtons_) return;
    for (int d = 0; d < kDirectionButtons; ++d) holdButton(ui, kPlayerButtons[d], d == direction);
}

// Acts only on a change of state; smokeHeld_ follows along even when no button is pressed.
void Autopilot::pressSmoke(UI& ui, bool down) {
    if (down && !smokeHeld_ && pressesButtons_) ui.FartButtonDown();
    if (!down && smokeHeld_ && pressesButtons_) ui.FartButtonUp();
    smokeHeld_ = down;
}

// A ring: once full, the newest cell overwrites the oldest.
void Autopilot::noteDecisionCell(int cell) {
    recentCells_[static_cast<std::size_t>(recentNext_)] = cell;
    recentNext_ = (recentNext_ + 1) % kShuttleWindow;
    recentCount_ = std::min(recentCount_ + 1, kShuttleWindow);
}

// True when a full window holds at most kShuttleCells different cells. A cell counts only at its
// first slot, so the ring's starting point does not matter.
bool Autopilot::shuttling() const {
    if (recentCount_ < kShuttleWindow) return false;
    int distinct = 0;
    for (int i = 0; i < kShuttleWindow; ++i) {
        bool seen = false;
        for (int j = 0; j < i && !seen; ++j) seen = recentCells_[j] == recentCells_[i];
        if (!seen && ++distinct > kShuttleCells) return false;
    }
    return true;
}

void Autopilot::update() {
    UI* ui = UI::control.get();
    Settings* settings = Settings::control.get();
    Move* car = Move::control.get();
    if (!ui || ui->isMenuOpen()) return;
    // The smoke button is tapped, not held: one press arms one smoke screen.
    if (smokeHeld_) pressSmoke(*ui, false);
    if (!settings || !car || !settings->isGameStart) return;

    const engine::Tilemap* map = settings->wallTilemap();
    if (!map) return;
    // The grid is read again only for another map or round.
    if (map != gridSource_ || settings->Round != gridRound_) {
        grid_.read(*map);
        gridSource_ = map;
        gridRound_ = settings->Round;
    }
    const bool newCell = car->destination() != lastDestination_;
    // The counter advances only while the destination stays the same.
    if (!newCell && ++framesSincePlan_ < kReplanFrames) return;
    framesSincePlan_ = 0;
    lastDestination_ = car->destination();

    readSituation(*settings, *car);
    const double now = time().time;
    // A changed flag count, or a clock that went back, restarts the patience and forgets earlier
    // shuttling.
    if (situation_.flags.size != flagsLeft_ || now < lastFlagTime_) {
        flagsLeft_ = situation_.flags.size;
        lastFlagTime_ = now;
        recentCount_ = 0;
        shuttles_ = 0;
    }
    if (newCell) noteDecisionCell(grid_.cellAt(situation_.carDestination));
    if (shuttling()) {
        ++shuttles_;
        // Emptying the window means a second shuttle needs a whole window of new cells.
        recentCount_ = 0;
    }
    const float sinceFlag = static_cast<float>(now - lastFlagTime_);
    const float waited = sinceFlag - kPatience;
    // Zero until kPatience has passed, then rising evenly to kMaxRisk; one shuttle goes straight
    // to the maximum.
    situation_.risk = shuttles_ > 0 ? kMaxRisk
                      : waited > 0  ? std::min(kMaxRisk, waited / kRiskGrowth)
                                    : 0;
    situation_.reckless = shuttles_ > 1 || sinceFlag > kLastResort;
    decision_ = planner_.decide(grid_, situation_);
    ++plans_;
    // With no direction chosen, the button already held stays down.
    if (decision_.direction >= 0) press(*ui, decision_.direction);
    if (decision_.smoke) pressSmoke(*ui, true);
}

}  // namespace flagrunner
