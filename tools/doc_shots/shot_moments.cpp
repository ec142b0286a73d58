/*
 * Reads the state of the running game through tags, names and the two `control` pointers, and
 * changes nothing in it. The small view tests feed a score of 0 to 5, which both the still
 * pictures and the scan use to judge a moment. The event log runs once a frame and compares the
 * present state with what it kept from the frame before, so it reports changes and not conditions
 * that last.
 */
#include "shot_moments.h"

#include <cmath>

#include "enemies/red_car.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "flow/settings.h"
#include "player/move.h"

namespace shots {

// Null when no Settings is in control, so callers test it before use.
flagrunner::Settings* settings() {
    return flagrunner::Settings::control.get();
}

bool shown(engine::World& w, const char* name) {
    const engine::GameObject* o = w.find(name);
    return o && o->activeInHierarchy();
}

bool inView(engine::World& w, engine::Vec3 p) {
    const engine::GameObject* cam = w.find("Main Camera");
    const auto* camera = cam ? cam->getComponent<engine::Camera>() : nullptr;
    if (!camera) return false;
    const engine::RectF view = camera->viewRect();
    // The edges themselves are out: with view.x 10 and view.w 20, x must lie strictly between 11
    // and 29.
    return p.x > view.x + 1 && p.x < view.x + view.w - 1 && p.y > view.y + 1 &&
           p.y < view.y + view.h - 1;
}

int redCarsInView(engine::World& w) {
    int n = 0;
    for (engine::GameObject* car : w.findAllWithTag("RedCar")) n += inView(w, car->position());
    return n;
}

bool popUpInView(engine::World& w) {
    for (engine::GameObject* o : w.findAllWithTag(""))
        if (o->name.rfind("Scores_", 0) == 0 && inView(w, o->position())) return true;
    return false;
}

bool smokeInView(engine::World& w) {
    for (engine::GameObject* puff : w.findAllWithTag("Fart"))
        if (inView(w, puff->position())) return true;
    return false;
}

bool stunnedInView(engine::World& w) {
    for (engine::GameObject* car : w.findAllWithTag("RedCar"))
        if (const auto* red = car->getComponent<flagrunner::RedCar>();
            red && red->isFaint && inView(w, car->position()))
            return true;
    return false;
}

engine::GameObject* redCarNear(engine::World& w, float cells) {
    const flagrunner::Move* car = flagrunner::Move::control.get();
    if (!car) return nullptr;
    const engine::Vec3 at = car->gameObject().position();
    engine::GameObject* nearest = nullptr;
    // The limit doubles as the first best distance, so a car exactly `cells` away still counts,
    // and of two equally near the later one wins.
    float best = cells;
    for (engine::GameObject* red : w.findAllWithTag("RedCar")) {
        // A stunned car cannot crash into anything.
        if (const auto* r = red->getComponent<flagrunner::RedCar>(); r && r->isFaint) continue;
        const engine::Vec3 p = red->position();
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        if (d <= best) {
            best = d;
            nearest = red;
        }
    }
    return nearest;
}

int actionInView(engine::World& w, int score) {
    if (!settings() || !settings()->isGameStart || !flagrunner::Move::control) return 0;
    // Each term adds 0 or 1 however many objects it finds: three red cars, smoke and a pop-up with
    // the score reached, but no stun, give 4.
    return (settings()->Scores >= score) + (redCarsInView(w) >= 2) + smokeInView(w) +
           stunnedInView(w) + popUpInView(w);
}

bool midAction(engine::World& w, int score) {
    return actionInView(w, score) == kFullAction;
}

void EventLog::update() {
    ++frame_;
    engine::World& w = world();
    if (scan) {
        const int now = actionInView(w, score);
        // Starting from 0, a frame with nothing in view prints no line.
        if (now > best_) {
            best_ = now;
            std::printf("action %d %d\n", frame_, now);
            std::fflush(stdout);
        }
        if (best_ == kFullAction)
            if (auto* input = w.service<engine::Input>()) input->requestQuit();
        return;
    }
    int stunned = 0;
    for (engine::GameObject* car : w.findAllWithTag("RedCar"))
        if (const auto* red = car->getComponent<flagrunner::RedCar>(); red && red->isFaint)
            stunned += inView(w, car->position());
    // Compares counts, so a second car stunned while the first still is (1 to 2) makes its own
    // event.
    if (stunned > stunned_) std::printf("event %d stun\n", frame_);
    stunned_ = stunned;
    const flagrunner::Move* car = flagrunner::Move::control.get();
    const int flags = car ? car->flagsTaken() : 0;
    if (flags > flags_) std::printf("event %d flag\n", frame_);
    // Stored even when it drops, so counting goes on from a lower value if the car is gone or
    // replaced.
    flags_ = flags;
    const bool bang = w.findWithTag("Bang") != nullptr;
    if (bang && !bang_) {
        std::printf("event %d crash\n", frame_);
        // Later crashes are printed but do not put off the end: with a tail of 150, a first crash
        // at frame 900 asks to quit from frame 1050.
        if (crashAt_ < 0) crashAt_ = frame_;
    }
    bang_ = bang;
    std::fflush(stdout);
    if (crashAt_ >= 0 && frame_ >= crashAt_ + tail)
        if (auto* input = w.service<engine::Input>()) input->requestQuit();
}

}  // namespace shots
