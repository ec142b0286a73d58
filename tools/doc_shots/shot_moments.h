#pragma once
// What a store picture waits for: the moments of play it must show, read from the running game
// (the cars in the maze view, the smoke, a stun, a pop-up, the score), and the log of events a
// clip is cut around.

#include <cstdio>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace flagrunner {
class Settings;
}

namespace shots {

flagrunner::Settings* settings();
bool shown(engine::World& w, const char* name);
// Whether a point is in the maze view, a cell inside its edges.
bool inView(engine::World& w, engine::Vec3 p);
int redCarsInView(engine::World& w);
bool popUpInView(engine::World& w);
bool smokeInView(engine::World& w);
bool stunnedInView(engine::World& w);
// The red car nearest the player's car that could crash into it, if one is within `cells`.
engine::GameObject* redCarNear(engine::World& w, float cells);
// How much of a store picture's action is in view, 0..5: several red cars, smoke, a stunned
// car, a pop-up and a score of at least `score` (with the player's car in play).
int actionInView(engine::World& w, int score);
inline constexpr int kFullAction = 5;
bool midAction(engine::World& w, int score);

// Prints "event FRAME stun|flag|crash" as they happen (a stun of a car in view, a flag taken, an
// explosion), and asks the app to quit `tail` frames after the first crash. Scanning instead, it
// prints "action FRAME N" at each frame with more of the action in view than any before, and
// quits once all of it is.
class EventLog : public engine::Component {
  public:
    int tail = 150;
    bool scan = false;
    int score = 1500;
    void update() override;

  private:
    int frame_ = 0;
    int flags_ = 0;
    int stunned_ = 0;
    int crashAt_ = -1;
    bool bang_ = false;
    int best_ = 0;
};

}  // namespace shots
