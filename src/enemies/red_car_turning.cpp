// The red car's sprite turning toward each new step, and its stun spin.
#include "enemies/red_car.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/turn_frames.h"

namespace flagrunner {

namespace {
constexpr float kQuarterTurnFrame = 0.1f;
constexpr float kHalfTurnFrame = 0.05f;
// The two stun constants belong together: 60 steps of 30 degrees make 1800, a multiple of 360, so
// the car finishes the spin facing the way it began.
constexpr float kStunStep = 30;     // degrees per spin step
constexpr int kStunSteps = 60;      // five full turns
constexpr float kStunWait = 0.05f;  // 3 seconds in all

// Angles grow counterclockwise from up at 0, and a word that is none of the four directions also
// gives 0.
float angleOf(const std::string& word) {
    if (word == "left") return 90;
    if (word == "down") return 180;
    if (word == "right") return 270;
    return 0;
}

enum class Turn { None, Clockwise90, CounterClockwise90, Clockwise180 };

// Rows: the new step; columns: the last step (up, down, left, right, empty).
Turn turnFor(const std::string& from, const std::string& to) {
    using T = Turn;
    // Any word outside the four directions lands in column 4, where every row holds a half turn.
    const int column = from == "up"      ? 0
                       : from == "down"  ? 1
                       : from == "left"  ? 2
                       : from == "right" ? 3
                                         : 4;
    // From left (90) to up (0) is a clockwise quarter, from right (270) a counterclockwise one. A
    // step that repeats the last direction gives None.
    static constexpr Turn toUp[5] = {T::None, T::Clockwise180, T::Clockwise90,
                                     T::CounterClockwise90, T::Clockwise180};
    static constexpr Turn toDown[5] = {T::Clockwise180, T::None, T::CounterClockwise90,
                                       T::Clockwise90, T::Clockwise180};
    static constexpr Turn toLeft[5] = {T::CounterClockwise90, T::Clockwise90, T::None,
                                       T::Clockwise180, T::Clockwise180};
    static constexpr Turn toRight[5] = {T::Clockwise90, T::CounterClockwise90, T::Clockwise180,
                                        T::None, T::Clockwise180};
    if (to == "up") return toUp[column];
    if (to == "down") return toDown[column];
    if (to == "left") return toLeft[column];
    if (to == "right") return toRight[column];
    return T::None;
}
}  // namespace

// laststep must hold a value, since it is dereferenced unchecked, and it must still be the
// previous step: if it already equalled the new one, turnFor would give None and no turn would
// start.
void RedCar::startTurn(const std::string& to) {
    const float angle = angleOf(to);
    switch (turnFor(*laststep, to)) {
        case Turn::Clockwise90:
            startRoutine(rotateClockwise90(angle));
            break;
        case Turn::CounterClockwise90:
            startRoutine(rotateCounterClockwise90(angle));
            break;
        case Turn::Clockwise180:
            startRoutine(rotateClockwise180(angle));
            break;
        case Turn::None:
            break;
    }
}

// Each turn writes its log line at once, as it starts.
engine::Routine RedCar::rotateClockwise90(float rotationAngle) {
    // With no co_await in the body, this is a plain function that hands back playTurn's routine,
    // so the line is logged on the call itself.
    world().log().debug("Rotate 90-2");
    return playTurn(gameObject(), renderer_, {right1, right2}, kQuarterTurnFrame, original,
                    rotationAngle);
}

engine::Routine RedCar::rotateCounterClockwise90(float rotationAngle) {
    world().log().debug("Rotate 90-1");
    return playTurn(gameObject(), renderer_, {left1, left2}, kQuarterTurnFrame, original,
                    rotationAngle);
}

engine::Routine RedCar::rotateClockwise180(float rotationAngle) {
    world().log().debug("Rotate 180");
    return playTurn(gameObject(), renderer_, {right1, right2, right3, right4, right5},
                    kHalfTurnFrame, original, rotationAngle);
}

// Spins the car in place, then removes the puff and clears isFaint. The flag stays as the caller
// left it until the last step is over.
engine::Routine RedCar::WakeFromFaint(engine::GameObject* fartObj) {
    // A Ref, not the raw pointer, is kept across the three seconds of waiting and tested again
    // before the destroy; a null fartObj gives an empty Ref and only the spin happens.
    engine::Ref<engine::GameObject> puff =
        fartObj ? fartObj->ref() : engine::Ref<engine::GameObject>{};
    for (int i = 0; i < kStunSteps; ++i) {
        gameObject().setRotation(gameObject().rotation() + kStunStep);
        co_await engine::WaitForSeconds{kStunWait};
    }
    if (puff) world().destroy(puff.get());
    isFaint = false;
}

}  // namespace flagrunner
