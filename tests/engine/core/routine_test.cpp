// Routines: waits in scaled time, frame waits, ownership, and asynchronous scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

using namespace engine;

namespace {

// Drives a World frame by frame with a fixed 1/60 s step to check when coroutines resume and when
// they are dropped. A routine started through a component runs to its first co_await at once, and
// later runFrame calls resume it when its wait is over. The tests read progress from a list or
// counter that the routine writes, and check release through routineCount or a weak pointer. The
// last test lets a routine wait on a scene load and follows that load from outside.
constexpr float kFrame = 1.0f / 60.0f;

struct Steps : Component {
    std::vector<int> done;
    std::shared_ptr<int> guard = std::make_shared<int>(0);  // outlives the routine if leaked

    Routine run() {
        done.push_back(1);  // first step runs at once
        co_await WaitForSeconds{1.0f};
        done.push_back(2);
        co_await NextFrame{};
        done.push_back(3);
    }
};

TEST(Routines, FirstStepRunsAtOnceThenWaitsInScaledTime) {
    World world;
    Steps& s = world.createObject("s").addComponent<Steps>();
    s.startRoutine(s.run());
    EXPECT_EQ(s.done, std::vector<int>{1});
    int frames = 0;
    // The cap of 1000 frames turns a routine that never resumes into a failed expectation instead
    // of an endless loop.
    while (s.done.size() < 2 && frames < 1000) {
        world.runFrame(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 60);  // resumes on the first frame whose time reached one second
    // NextFrame was awaited during the previous frame, so one more frame runs step 3. The routine
    // then reaches its end and no longer counts.
    world.runFrame(kFrame);
    EXPECT_EQ(s.done, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST(Routines, TimeScaleZeroHoldsSecondWaitsButNotFrames) {
    World world;
    Steps& s = world.createObject("s").addComponent<Steps>();
    s.startRoutine(s.run());
    for (int i = 0; i < 30; ++i) world.runFrame(kFrame);
    world.setTimeScale(0);
    for (int i = 0; i < 600; ++i) world.runFrame(kFrame);
    EXPECT_EQ(s.done, std::vector<int>{1});
    world.setTimeScale(1);
    // Half a second passed before the pause and the 600 paused frames added nothing, so 30 more
    // frames complete the second. Step 3 is still missing because its NextFrame wait has only just
    // begun.
    for (int i = 0; i < 30; ++i) world.runFrame(kFrame);
    EXPECT_EQ(s.done, (std::vector<int>{1, 2}));
}

TEST(Routines, DestroyedWithTheirOwnerWithoutResuming) {
    World world;
    GameObject& o = world.createObject("o");
    Steps& s = o.addComponent<Steps>();
    std::weak_ptr<int> frameState = s.guard;
    // The lambda captures nothing and takes its state as parameters: parameters are copied into
    // the coroutine frame, while captures would die with the temporary lambda.
    s.startRoutine([](std::shared_ptr<int> held, Steps* self) -> Routine {
        co_await WaitForSeconds{0.1f};
        self->done.push_back(99);  // must never run
        (void)held;
    }(s.guard, &s));
    // With the component's own reference gone, only the copy in the coroutine frame keeps the int
    // alive, so the weak pointer now watches that frame.
    s.guard.reset();
    EXPECT_FALSE(frameState.expired()) << "the suspended routine holds its captured state";
    world.runFrame(kFrame);
    world.destroy(&o);
    // Twenty frames are a third of a second, well past the 0.1 s wait, so a surviving routine
    // would have had time to resume.
    for (int i = 0; i < 20; ++i) world.runFrame(kFrame);
    EXPECT_TRUE(frameState.expired()) << "the routine's frame was destroyed with its owner";
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST(Routines, RoutineMayDestroyItsOwnObjectAndStop) {
    World world;
    GameObject& o = world.createObject("o");
    Steps& s = o.addComponent<Steps>();
    static int after = 0;
    // A static keeps its value if the test is repeated in one process, so it is reset here.
    after = 0;
    s.startRoutine([](Steps* self) -> Routine {
        co_await NextFrame{};
        // The owner is destroyed while its own routine is executing, so the routine must still be
        // able to reach the next co_await, where it stays for good.
        self->world().destroy(&self->gameObject());
        co_await NextFrame{};
        ++after;
    }(&s));
    for (int i = 0; i < 5; ++i) world.runFrame(kFrame);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(world.find("o"), nullptr);
}

TEST(Routines, AsyncLoadReportsProgressAndSwitchesWhenDone) {
    World world;
    int loaded = 0;
    SceneDef game;
    for (int i = 0; i < 3; ++i) game.loadSteps.push_back([&loaded](World&) { ++loaded; });
    game.build = [](World& w) { w.createObject("maze"); };
    world.registerScene("Game", game);
    world.registerScene("Start", {{}, [](World& w) { w.createObject("title"); }});
    world.loadScene("Start");

    struct Loader : Component {
        std::shared_ptr<AsyncOperation> op;
        std::vector<float> seen;
        bool resumed = false;
        void update() override {
            if (op) seen.push_back(op->progress());
        }
        Routine load() {
            // Stored before the wait, so the test can read op as soon as startRoutine returns.
            op = world().loadSceneAsync("Game");
            co_await WaitForOperation{*op};
            resumed = true;
        }
    };
    Loader& loader = world.createObject("loader").addComponent<Loader>();
    loader.startRoutine(loader.load());
    // A copy of the shared pointer keeps the operation readable whatever becomes of the loader
    // when the scene changes.
    std::shared_ptr<AsyncOperation> op = loader.op;
    ASSERT_TRUE(op);
    std::vector<float> progress;
    for (int i = 0; i < 10 && !op->isDone(); ++i) {
        world.runFrame(kFrame);
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(loaded, 3);
    // Three load steps take three frames and the fourth finishes the switch, each adding a
    // quarter. Quarters are exact in binary, so comparing floats for equality works.
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_NE(world.find("maze"), nullptr);
    EXPECT_EQ(world.find("title"), nullptr);
    EXPECT_EQ(world.loadSceneAsync("Nowhere"), nullptr);
}

}  // namespace
