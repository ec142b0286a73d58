// The frame loop's order, first frames, fixed steps and the time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/body_components.h"

using namespace engine;

namespace {

// Checks which callbacks a World makes in a frame, in what order and for which components.
// Components append a line to a shared trace as each callback runs, and the tests compare the
// whole trace with an expected list. Other tests count fixed steps against scaled time, or build
// small hierarchies to check template creation, activation and transforms. Frames are run by hand,
// so each test decides exactly how much time passes.
constexpr float kFrame = 1.0f / 60.0f;

// Shared by the tracing components and the phase hooks, so lines from different sources keep their
// true order. The fixture empties it before each test.
std::vector<std::string> trace;

// Overrides every callback traced here, so a missing line means that the pass skipped the
// component.
struct Tracer : Component {
    std::string id;
    explicit Tracer(std::string i) : id(std::move(i)) {}
    void awake() override { trace.push_back(id + ".awake"); }
    void start() override { trace.push_back(id + ".start"); }
    void inputUpdate() override { trace.push_back(id + ".input"); }
    void update() override { trace.push_back(id + ".update"); }
    void fixedUpdate() override { trace.push_back(id + ".fixed"); }
    void lateUpdate() override { trace.push_back(id + ".late"); }
};

struct RoutineTracer : Component {
    void start() override {
        startRoutine([](RoutineTracer*) -> Routine {
            for (;;) {
                // The wait comes before the first push, so starting the routine leaves no line.
                // The first one appears a frame later.
                co_await NextFrame{};
                trace.push_back("routine");
            }
        }(this));
    }
};

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override { trace.clear(); }
    // The fixed step equals the frame length, so a full frame of time yields exactly one fixed
    // step.
    World world{WorldSettings{kFrame, 8}};
};

TEST_F(FrameTest, PhasesRunInTheDocumentedOrder) {
    world.inputPhase = [](World&) { trace.push_back("input"); };
    world.drawPhase = [](World&) { trace.push_back("draw"); };
    GameObject& o = world.createObject("o");
    o.addComponent<Tracer>("a");
    o.addComponent<RoutineTracer>();
    world.runFrame(kFrame);
    world.runFrame(kFrame);
    // In frame 1 the input hook runs but a.input is absent, because the component has not started
    // yet. In frame 2 the routine resumes after the update pass and before the late one.
    std::vector<std::string> expected = {"a.awake",
                                         // frame 1: no fixed step before the first frame
                                         "input", "a.start", "a.update", "a.late", "draw",
                                         // frame 2
                                         "input", "a.input", "a.fixed", "a.update", "routine",
                                         "a.late", "draw"};
    EXPECT_EQ(trace, expected);
}

TEST_F(FrameTest, AwakeWaitsForTheWholeTemplate) {
    struct SeesSibling : Component {
        bool sawOther = false;
        // Looks for a component that the template adds after this one. It is found only if awake
        // is held back until the template function has returned.
        void awake() override { sawOther = gameObject().getComponent<Tracer>() != nullptr; }
    };
    world.registerTemplate("Prefabs/Pair", [](World& w) -> GameObject& {
        GameObject& root = w.createObject("Pair");
        root.addComponent<SeesSibling>();
        root.addComponent<Tracer>("t");
        return root;
    });
    GameObject* pair = world.instantiate("Prefabs/Pair", {3, 4, 0}, 90);
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->getComponent<SeesSibling>()->sawOther);
    EXPECT_EQ(pair->position(), (Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(pair->rotation(), 90);
    EXPECT_EQ(world.instantiate("Prefabs/Nothing"), nullptr);
    // An unknown name yields null, and the error text names the template that was asked for.
    EXPECT_NE(world.lastError().find("Prefabs/Nothing"), std::string::npos);
}

TEST_F(FrameTest, FixedStepsFollowScaledTimeAndHaltAtScaleZero) {
    struct Counter : Component {
        int fixed = 0, frames = 0;
        void fixedUpdate() override { ++fixed; }
        void update() override { ++frames; }
    };
    // A separate world, since this test needs a step that differs from the frame length.
    World w50{WorldSettings{1.0f / 50.0f, 8}};
    Counter& c = w50.createObject("c").addComponent<Counter>();
    w50.runFrame(kFrame);  // first frame: start only
    for (int i = 0; i < 60; ++i) w50.runFrame(kFrame);
    // Sixty frames of 1/60 s make one second, hence 50 steps. Rounding in the accumulated time may
    // move one step across the boundary, so a difference of one is allowed.
    EXPECT_NEAR(c.fixed, 50, 1);  // one second of 50 Hz steps
    w50.setTimeScale(0);
    int before = c.fixed, framesBefore = c.frames;
    for (int i = 0; i < 30; ++i) w50.runFrame(kFrame);
    EXPECT_EQ(c.fixed, before);
    // Update keeps running at scale zero with a deltaTime of 0; only the fixed steps stop.
    EXPECT_EQ(c.frames, framesBefore + 30);
    EXPECT_FLOAT_EQ(w50.time().deltaTime, 0);
}

TEST_F(FrameTest, InactiveObjectsAndDisabledComponentsAreSkipped) {
    GameObject& parent = world.createObject("parent");
    GameObject& child = world.createObject("child", &parent);
    child.addComponent<Tracer>("c");
    parent.setActive(false);
    world.runFrame(kFrame);
    // The child was still active when its component was added, so awake has already run. Its start
    // is held back while the parent is inactive.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.awake"}));
    parent.setActive(true);
    world.runFrame(kFrame);
    // The at call throws if nothing followed awake, where an index would read past the end.
    EXPECT_EQ(trace.at(1), "c.start");
}

// Each pass calls only the components that declare its callback, here or in a base of theirs,
// in creation order; destroyed ones leave every pass.
TEST_F(FrameTest, EachPassCallsTheComponentsThatDeclareItInCreationOrder) {
    struct OnlyUpdate : Component {
        std::string id;
        explicit OnlyUpdate(std::string i) : id(std::move(i)) {}
        void update() override { trace.push_back(id + ".update"); }
    };
    struct AlsoLate : OnlyUpdate {  // update comes from its base
        using OnlyUpdate::OnlyUpdate;
        void lateUpdate() override { trace.push_back(id + ".late"); }
    };
    struct OnlyFixed : Component {
        void fixedUpdate() override { trace.push_back("f.fixed"); }
        void inputUpdate() override { trace.push_back("f.input"); }
    };
    // Declares no callback, so it must leave no gap or extra call between its neighbours.
    struct Nothing : Component {};
    World w{WorldSettings{kFrame, 8}};
    w.createObject("a").addComponent<AlsoLate>("a");
    w.createObject("n").addComponent<Nothing>();
    GameObject& f = w.createObject("f");
    f.addComponent<OnlyFixed>();
    GameObject& b = w.createObject("b");
    b.addComponent<OnlyUpdate>("b");
    w.createObject("c").addComponent<AlsoLate>("c");
    w.runFrame(kFrame);
    // Drops the lines of the first frame, in which components start and no fixed step runs.
    trace.clear();
    w.runFrame(kFrame);
    // The order of passes comes before the order of creation: f was created after a, yet its input
    // and fixed lines come first. Within one pass the order is a, b, c.
    EXPECT_EQ(trace, (std::vector<std::string>{"f.input", "f.fixed", "a.update", "b.update",
                                               "c.update", "a.late", "c.late"}));
    w.destroy(&b);
    w.destroy(&f);
    trace.clear();
    // Two frames are run to show that the removed components stay out and that the order of the
    // rest does not shift.
    w.runFrame(kFrame);
    w.runFrame(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.update", "c.update", "a.late", "c.late",
                                               "a.update", "c.update", "a.late", "c.late"}));
}

TEST_F(FrameTest, ChildrenFollowTheirParentsTransform) {
    GameObject& root = world.createObject("root");
    GameObject& child = world.createObject("child", &root);
    child.setLocalPosition({1, 0, 0});
    root.setPosition({10, 5, 0});
    root.setRotation(90);
    // The local offset (1, 0) turned by 90 degrees becomes (0, 1), and adding the root's (10, 5)
    // gives (10, 6). The offset was set before the root moved, so the child must follow later
    // changes.
    EXPECT_NEAR(child.position().x, 10, 1e-5);
    EXPECT_NEAR(child.position().y, 6, 1e-5);
    EXPECT_FLOAT_EQ(child.rotation(), 90);
}

}  // namespace
