// The car's sprite turning toward its new heading: in-between frames, then the new angle.
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "player/move.h"
#include "presentation/turn_frames.h"

namespace flagrunner {

namespace {
constexpr float kQuarterTurnFrame = 0.1f;
constexpr float kHalfTurnFrame = 0.05f;

enum class Turn { None, Clockwise90, CounterClockwise90, Clockwise180 };

// Which turn a new heading calls for, by the old facing: Up, Down, Left, Right.
Turn turnFor(const std::string& facing, float angle) {
    // Picks the column of the tables below; a facing outside the four names gives no turn.
    const int column = facing == "Up"      ? 0
                       : facing == "Down"  ? 1
                       : facing == "Left"  ? 2
                       : facing == "Right" ? 3
                                           : -1;
    if (column < 0) return Turn::None;
    using T = Turn;
    // Angles grow counter-clockwise from up: left is 90, down 180, right 270. Up to right is
    // therefore a clockwise quarter, and every reversal, such as left to right, also goes
    // clockwise.
    static constexpr Turn toRight[4] = {T::Clockwise90, T::CounterClockwise90, T::Clockwise180,
                                        T::None};
    static constexpr Turn toLeft[4] = {T::CounterClockwise90, T::Clockwise90, T::None,
                                       T::Clockwise180};
    static constexpr Turn toUp[4] = {T::None, T::Clockwise180, T::Clockwise90,
                                     T::CounterClockwise90};
    static constexpr Turn toDown[4] = {T::Clockwise180, T::None, T::CounterClockwise90,
                                       T::Clockwise90};
    // Exact comparison works because turnAnim passes whole literals; 180, like any other value,
    // falls through to down.
    if (angle == 270) return toRight[column];
    if (angle == 90) return toLeft[column];
    if (angle == 0) return toUp[column];
    return toDown[column];
}
}  // namespace

// A sideways heading counts only when dir.y is exactly zero, so (1, 1) turns up and a zero vector
// does nothing. Facing Up with (1, 0), the lambda gets 270, turnFor reads toRight[0], and
// rotateClockwise90(270) starts.
void Move::turnAnim(Vec2 dir) {
    auto turn = [this](float angle, const char* facing) {
        switch (turnFor(faceTo, angle)) {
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
        // Must follow turnFor, which needs the old facing. It is set at once, not when the frames
        // end, so laySmoke already sees the new heading, and also when no turn plays, so an
        // unknown facing is replaced.
        faceTo = facing;
    };
    if (dir.x > 0 && dir.y == 0) turn(270, "Right");
    if (dir.x < 0 && dir.y == 0) turn(90, "Left");
    if (dir.y > 0) turn(0, "Up");
    if (dir.y < 0) turn(180, "Down");
}

// Not a coroutine itself: it passes on playTurn's Routine for turnAnim to start.
engine::Routine Move::rotateClockwise90(float rotationAngle) {
    return playTurn(gameObject(), renderer_, {right1, right2}, kQuarterTurnFrame, original,
                    rotationAngle);
}

engine::Routine Move::rotateCounterClockwise90(float rotationAngle) {
    return playTurn(gameObject(), renderer_, {left1, left2}, kQuarterTurnFrame, original,
                    rotationAngle);
}

// Begins with the quarter turn's two sprites and adds three, at half the frame time: 5 x 0.05 =
// 0.25 against 2 x 0.1 = 0.2.
engine::Routine Move::rotateClockwise180(float rotationAngle) {
    return playTurn(gameObject(), renderer_, {right1, right2, right3, right4, right5},
                    kHalfTurnFrame, original, rotationAngle);
}

}  // namespace flagrunner
