// The smoke screen and flag pickup.

#include <cassert>
#include <initializer_list>

#include "controls/ui.h"
#include "engine/core/world.h"
#include "engine/physics/body_components.h"
#include "flow/flag_kinds.h"
#include "flow/settings.h"
#include "player/move.h"
#include "presentation/sound_manager.h"

namespace flagrunner {

namespace {
constexpr int kPuffsPerScreen = 3;
constexpr float kSmokeCost = 12;
constexpr float kPuffLifetime = 5;
constexpr float kPuffDepth = 1;
constexpr float kOccupancyProbe = 1.01f;  // a 0.01-unit probe at the neighbouring cell's centre
constexpr float kSmokeSoundTail = 0.22f;
constexpr float kCountDelay = 0.01f;  // a taken flag is gone at the end of its frame
constexpr float kPopUpLifetime = 2;
constexpr float kDoubledPopUpShift = -0.2f;

}  // namespace

// Charges for one screen and loads its three puffs; laySmoke then spends them and clears
// readyToFart at zero. Until then a further press is ignored, so a screen is paid for once. Fuel
// only has to be above zero, not cover the cost: 5 units still buy a screen and leave -7.
void Move::armSmoke() {
    UI* ui = UI::control.get();
    Settings* settings = Settings::control.get();
    assert(ui && settings && "the car drives in the play scene, beside its UI and Settings");
    if (!ui->isPressFart || readyToFart || !(settings->Fuel > 0)) return;
    fartCount = kPuffsPerScreen;
    readyToFart = true;
    settings->Fuel -= kSmokeCost;
}

void Move::laySmoke(Vec2 p) {
    SoundManager::play("smokeScreen");
    Vec2 behind;
    bool known = true;
    if (faceTo == "Up")
        behind = {0, -1};
    else if (faceTo == "Down")
        behind = {0, 1};
    else if (faceTo == "Left")
        behind = {1, 0};
    else if (faceTo == "Right")
        behind = {-1, 0};
    else
        known = false;
    // ValidFart returns true for an occupied cell, so smoke is laid on false. A taken cell or an
    // unknown facing leaves fartCount as it was, and the puff stays owed to a later call.
    if (known && !ValidFart(behind)) {
        if (engine::GameObject* puff = world().instantiate(Fart)) {
            puff->setPosition({p.x + behind.x, p.y + behind.y, kPuffDepth});
            world().destroy(puff, kPuffLifetime);
        }
        --fartCount;
    }
    if (fartCount == 0) {
        readyToFart = false;
        startRoutine(stopFartMusucDelay());
    }
}

// Probes from the object's own position while laySmoke places the puff from p, so both mean the
// same cell only when p is the car's position. At (3, 4) facing Up the line runs from (3, 3) to
// (3, 2.99). A hit on something other than smoke, wall, rock or flag counts as free.
bool Move::ValidFart(Vec2 direction) {
    const Vec2 p = gameObject().position().xy();
    auto hit = engine::lineCast(world(), p + direction, p + direction * kOccupancyProbe);
    if (!hit) return false;
    const std::string& tag = hit->collider->gameObject().tag;
    for (const char* t : {"Fart", "Wall", "Rock"})
        if (tag == t) return true;
    return flagKindOf(tag) != nullptr;
}

engine::Routine Move::stopFartMusucDelay() {
    co_await engine::WaitForSeconds{kSmokeSoundTail};
    SoundManager::stop("smokeScreen");
}

void Move::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& flag = other.gameObject();
    const FlagKind* kind = flagKindOf(flag.tag);
    if (!kind) return;
    SoundManager::play(kind->sound);
    // Doubling counts from this flag's own points on.
    if (kind->effect == FlagEffect::DoublesScores) doubleScores = true;
    const Vec3 at = flag.position();
    world().destroy(&flag);
    // Raised before instantiateScore, which reads it as this flag's rank: the third flag is worth
    // 300, or 600 once doubled.
    ++flagScoreCount;
    instantiateScore(at);
    startRoutine(CountFlags(kind->code));
}

void Move::instantiateScore(Vec3 pos) {
    const int n = flagScoreCount;
    // Outside this range no pop-up appears, but the points below are still added.
    if (n >= 1 && n <= kFlagsPerRound) {
        std::string path = "Prefabs/Scores_" + std::to_string(n * 100) + (doubleScores ? "x2" : "");
        Vec3 at = doubleScores ? pos + Vec3{kDoubledPopUpShift, 0, 0} : pos;
        if (engine::GameObject* popUp = world().instantiate(path, at, 0))
            world().destroy(popUp, kPopUpLifetime);
    }
    if (Settings* settings = Settings::control.get()) {
        settings->Scores += n * (doubleScores ? 200 : 100);
        settings->checkScores();
        settings->saveScores();
    }
}

// Takes the code by value because the coroutine resumes after its caller has returned. Without the
// wait, flagsLeft could still count the flag just destroyed. An empty maze wins over the fuel
// bonus: a bonus flag taken last only sets startLevelCompleted.
engine::Routine Move::CountFlags(std::string ifL) {
    co_await engine::WaitForSeconds{kCountDelay};
    Settings* settings = Settings::control.get();
    assert(settings && "the car drives in the play scene, beside its Settings");
    const FlagKind* taken = flagKindWithCode(ifL);
    if (flagsLeft(world()) == 0) {
        settings->startLevelCompleted = true;
    } else if (taken && taken->effect == FlagEffect::FuelBonus) {
        startRoutine(settings->countBonus());
    }
}

}  // namespace flagrunner
