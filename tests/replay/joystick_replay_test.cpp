// A game steered with the on-screen joystick replays exactly, scheme switches included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/command_line.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "replay/run_session.h"
#include "scenes/game_harness.h"

using flagrunner::testing::GameHarness;

namespace {

// Both runs must last equally long, since their endings are compared. At 60 frames a second this
// is one minute.
constexpr int kFrames = 3600;

struct Ending {
    engine::Vec3 car;
    int score;
    int lives;
};

// Plays (or, with no steering, replays) kFrames frames through a run session.
Ending run(engine::AppOptions options, const flagrunner::replay::RunOptions& runOptions,
           bool steer) {
    // Lives only as long as this call, which lets the second run build its own game after the
    // first has gone.
    GameHarness g(1);
    flagrunner::replay::RunSession session;
    std::string error;
    EXPECT_TRUE(session.prepare(options, runOptions, error)) << error;
    session.attach(g.world());
    auto* ui = g.world().service<engine::UiSystem>();
    // Sends a pointer event at an offset from the joystick's centre, reading the rectangle anew on
    // each call. The pointer id stays 1, so press, moves and lift belong to one finger.
    auto stick = [&](engine::PointerPhase phase, engine::Vec2 offset) {
        const engine::RectF r = g.ui().Joystick->getComponent<engine::RectTransform>()->worldRect();
        ui->dispatch(
            engine::PointerEvent{1, phase, {r.x + r.w / 2 + offset.x, r.y + r.h / 2 + offset.y}});
    };
    // A finger that keeps pushing, turning a quarter every 47 frames, and lifting now and then.
    const engine::Vec2 pushes[] = {{0, 80},    {-80, 10}, {10, -80}, {80, 0},
                                   {-60, -20}, {0, 90},   {90, 30}};
    bool down = false;
    for (int f = 0; f < kFrames; ++f) {
        // Once the interface is gone, steering stays off for the rest of the run, while the frames
        // go on to the full count.
        if (!flagrunner::UI::control) steer = false;  // the game is over
        // Pushes fall on frames 30, 77, 124 and so on, and f / 47 picks entries 0, 1, 2 of the
        // list, which repeats after seven.
        if (steer && f % 47 == 30) {
            const engine::Vec2 push = pushes[(f / 47) % 7];
            stick(down ? engine::PointerPhase::Move : engine::PointerPhase::Down, push);
            down = true;
        }
        // Lifts on frames 300, 629 and so on. The next push, 12 frames later at 312, finds down
        // false and starts a new press. Because 329 is 7 times 47, a lift never shares a frame
        // with a push.
        if (steer && f % 329 == 300 && down) {
            stick(engine::PointerPhase::Up, {});
            down = false;
        }
        // setControlActive follows each change of IsJoystick, and the pad button is released 140
        // frames later, before the stick returns. The finger's pushes are still dispatched in
        // between.
        if (steer && f == 1500) {  // over to the pad for a while, then back
            g.ui().IsJoystick = false;
            g.ui().setControlActive();
            g.ui().DownButtonDown();
        }
        if (steer && f == 1640) {
            g.ui().DownButtonUp();
            g.ui().IsJoystick = true;
            g.ui().setControlActive();
        }
        g.frames(1);
    }
    // The car may no longer exist at the end; the position is then reported as zero.
    engine::GameObject* car = g.find("Car");
    const flagrunner::replay::GameSummary summary = session.summary(kFrames);
    EXPECT_TRUE(session.finish(kFrames, error)) << error;
    return {car ? car->position() : engine::Vec3{}, summary.score, summary.lives};
}

TEST(JoystickReplay, PlaysBackToTheSamePlace) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("flagrunner-stick-" + std::to_string(::getpid()) + ".replay");
    engine::AppOptions record;
    record.scene = "Game";
    flagrunner::replay::RunOptions recording;
    recording.recordPath = file.string();
    const Ending played = run(record, recording, true);

    flagrunner::replay::RunOptions playback;
    playback.replayPath = file.string();
    // Steering is off here, so the playback's only input is what the file holds.
    const Ending replayed = run({}, playback, false);
    std::filesystem::remove(file);

    // Two runs in which nothing moved would agree as well, so the recorded car must have left this
    // spot for the comparison to mean anything.
    EXPECT_NE(played.car, (engine::Vec3{0, -22, 0})) << "the car went somewhere";
    EXPECT_EQ(replayed.car, played.car);
    EXPECT_EQ(replayed.score, played.score);
    EXPECT_EQ(replayed.lives, played.lives);
}

}  // namespace
