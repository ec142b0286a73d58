/*
 * Drives the red cars across a grid, one unit per step. update() moves the body toward nextPos,
 * and on arrival AIMoveNormal() probes the four neighbouring cells, drops the blocked ones and the
 * way back, and picks the next target. nextPos and laststep carry the plan from one step to the
 * next. Touching a "Fart" object makes the car faint, and touching the player's car during play
 * crashes it; RedCarBonus supplies its own crash and a hold test that depends on fuel.
 */
#include "enemies/red_car.h"

#include <array>
#include <cassert>

#include "engine/core/world.h"
#include "engine/physics/body_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "flow/settings.h"
#include "presentation/sound_manager.h"

namespace flagrunner {

namespace {
constexpr float kArrivalTolerance = 0.00001f;
constexpr float kProbeLength = 0.01f;
constexpr int kMaxProbeHits = 16;
constexpr float kFastestSpeed = 0.12f;
constexpr int kLastRisingRound = 9;

// One grid move: word is its name in the candidate lists, offset the distance to the next cell,
// and reverse the move that would undo it.
struct Step {
    const char* word;
    engine::Vec2 offset;
    const char* reverse;
};
constexpr std::array<Step, 4> kSteps = {{{"right", {1, 0}, "left"},
                                         {"left", {-1, 0}, "right"},
                                         {"up", {0, 1}, "down"},
                                         {"down", {0, -1}, "up"}}};

const Step* stepFor(const std::string& word) {
    for (const Step& s : kSteps)
        if (word == s.word) return &s;
    return nullptr;
}

struct NameFactor {
    const char* name;
    float speedFactor;
    float smartValue;
};
constexpr NameFactor kByName[] = {{"RedCar1", 1.0f, 1.0f},
                                  {"RedCar2", 0.9f, 0.95f},
                                  {"RedCar3", 0.85f, 0.9f},
                                  {"RedCar4", 0.8f, 0.85f},
                                  {"RedCar5", 0.75f, 0.8f}};
}  // namespace

// Speed grows by 0.0025 a round: round 1 gives 0.0975, round 9 gives 0.1175, and later rounds stay
// at 0.12.
float RedCar::baseSpeed(int round) {
    if (round > kLastRisingRound) return kFastestSpeed;
    const float product = static_cast<float>(round) * 0.0025f;
    return product + 0.095f;
}

void RedCar::awake() {
    renderer_ = gameObject().getComponent<engine::SpriteRenderer>();
    body_ = gameObject().getComponent<engine::Rigidbody>();
}

void RedCar::start() {
    const Settings* settings = Settings::control.get();
    const float base = baseSpeed(settings ? settings->Round : 1);
    speed = base;
    // Scales the base by the object's name: RedCar3 in round 1 gets 0.0975 * 0.85, about 0.083. A
    // name not in the table keeps the full base speed and its existing smartValue.
    for (const NameFactor& f : kByName) {
        if (gameObject().name == f.name) {
            speed = base * f.speedFactor;
            smartValue = f.smartValue;
        }
    }
    // Targeting its own position counts as having arrived, so the first update in which the car
    // may move picks a step at once.
    nextPos = gameObject().position();
    if (engine::GameObject* found = world().find("Car")) car = found->ref();
}

void RedCar::update() {
    if (heldThisFrame()) return;
    const Settings* settings = Settings::control.get();
    assert(settings && "red cars drive in the play scene, beside its Settings");
    const Vec3 p = gameObject().position();
    if (settings->isGameStart && settings->isRedCarMove &&
        engine::distance(p, nextPos) < kArrivalTolerance)
        AIMoveNormal();
    if (settings->isGameStart && !isFaint && settings->isRedCarMove && body_)
        body_->movePosition(engine::moveTowards(p.xy(), nextPos.xy(), speed));
}

// Picks the next cell. In a dead end the choice stays empty and nextPos does not change, so the
// next update that may move probes again; laststep is then empty too and bars no direction, which
// lets the car turn back.
void RedCar::AIMoveNormal() {
    std::array<std::string, 4> candidates;
    std::size_t count = 0;
    for (const Step& s : kSteps) {
        const std::string found = Detect(s.word);
        // Substring tests work on the joined tags. The player's tag "Car" does not contain
        // "RedCar", so the player's cell stays open to the chase.
        const bool blocked = found.find("Wall") != std::string::npos ||
                             found.find("Rock") != std::string::npos ||
                             found.find("RedCar") != std::string::npos;
        // After "right", the "left" entry is dropped because its reverse equals laststep.
        if (!blocked && !(laststep && *laststep == s.reverse)) candidates[count++] = s.word;
    }
    std::string choice;
    if (count > 0) {
        engine::Random& random = world().random();
        const std::span<const std::string> list(candidates.data(), count);
        // smartValue is the share of steps that chase the player: about 80% for RedCar5. The chase
        // may find no open direction, and then a random candidate is used.
        if (random.value() < smartValue) {
            choice = carDirection(list);
            if (choice.empty())
                choice = list[static_cast<std::size_t>(random.range(0, int(count)))];
        } else {
            choice = list[static_cast<std::size_t>(random.range(0, int(count)))];
        }
    }
    world().log().debug("selectDirection:", choice);
    world().log().debug("laststep:", laststep ? *laststep : std::string());
    if (const Step* s = stepFor(choice)) {
        const Vec3 p = gameObject().position();
        nextPos = {p.x + s->offset.x, p.y + s->offset.y, p.z};
        // The first step has no earlier direction to turn from.
        if (laststep) startTurn(choice);
    }
    laststep = choice;
}

std::string RedCar::Detect(const std::string& detectDirection) {
    const Step* s = stepFor(detectDirection);
    if (!s) return {};
    // The ray starts in the neighbouring cell, not at the car's own centre: from (3, 2) facing
    // right it covers only (4, 2) to (4.01, 2).
    const engine::Vec2 origin = gameObject().position().xy() + s->offset;
    std::array<engine::CastHit, kMaxProbeHits> hits;
    const std::size_t n = engine::rayCastAll(world(), origin, s->offset, kProbeLength, hits);
    std::string tags;
    for (std::size_t i = 0; i < n; ++i) {
        if (!hits[i].collider) continue;
        // Each tag gets a leading comma, as in ",Wall,Rock"; an empty result means nothing was
        // hit.
        tags += ',';
        tags += hits[i].collider->gameObject().tag;
    }
    return tags;
}

// Returns an open direction that brings the car nearer the player, or an empty string when there
// is none. An axis counts only if the gap exceeds one unit: with the player 5 to the right and 3
// below, "right" and "down" are wanted.
std::string RedCar::carDirection(std::span<const std::string> allDirectionList) {
    if (!car) {
        if (engine::GameObject* found = world().find("Car")) car = found->ref();
    }
    if (!car) return {};
    const Vec3 target = car->position();
    const Vec3 self = gameObject().position();
    std::array<const char*, 2> preferred{};
    std::size_t n = 0;
    const float dx = target.x - self.x;
    if (dx > 1)
        preferred[n++] = "right";
    else if (dx < -1)
        preferred[n++] = "left";
    const float dy = target.y - self.y;
    if (dy > 1)
        preferred[n++] = "up";
    else if (dy < -1)
        preferred[n++] = "down";
    // A coin flip decides which axis is tried first, so the pursuit does not favour one; the other
    // axis is the fallback when the first is blocked.
    const bool forward = world().random().value() > 0.5f;
    for (std::size_t k = 0; k < n; ++k) {
        const char* word = preferred[forward ? k : n - 1 - k];
        for (const std::string& candidate : allDirectionList)
            if (candidate == word) return candidate;
    }
    return {};
}

void RedCar::onTriggerEnter(engine::Collider& other) {
    // While faint the car ignores every contact, so the player can touch it without a crash.
    if (isFaint) return;
    engine::GameObject& obj = other.gameObject();
    if (obj.tag == "Fart") {
        // Set before the routine starts, so the check below already sees the car as faint.
        isFaint = true;
        startRoutine(WakeFromFaint(&obj));
    }
    if (isFaint) return;
    Settings* settings = Settings::control.get();
    if (obj.tag != "Car" || !settings || !settings->isGameStart) return;
    crash();
}

void RedCar::crash() {
    SoundManager::playCrash(false);
    if (Settings* settings = Settings::control.get()) settings->die(&gameObject());
}

bool RedCarBonus::heldThisFrame() const {
    const Settings* settings = Settings::control.get();
    // The bonus car is held while fuel remains; without a Settings object it is not held.
    return settings && settings->Fuel > 0;
}

void RedCarBonus::crash() {
    SoundManager::playCrash(true);
    if (Settings* settings = Settings::control.get()) settings->dieBonus(&gameObject());
}

}  // namespace flagrunner
