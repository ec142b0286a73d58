// Destroying objects, weak references, finds, component lookups, singletons and survival across
// scene loads.
#include <gtest/gtest.h>

#include "engine/core/singleton.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Checks how a World treats its objects by building small worlds, running frames and looking at
// what references and finds still return. Much depends on whether a call is made inside a frame or
// between frames: between them, destroying and scene loading take effect at once, while inside one
// the freeing and the loading wait for its end. Controller and AwakeMarker hold static state that
// outlives a world, so the tests that use them reset it first.
constexpr float kFrame = 1.0f / 60.0f;

// The pattern every controller uses: the first to wake claims the reference, a later claimant
// destroys its own object.
struct Controller : Component {
    static inline Ref<Controller> control;
    void awake() override { claimSingleton(control, *this); }
};

TEST(Objects, DestroyEmptiesReferencesAtOnceAndFreesAtFrameEnd) {
    World world;
    struct Destroyer : Component {
        Ref<GameObject> victim;
        // Both start at the value that would fail the test, so an update that never ran is
        // noticed.
        bool sawEmpty = false, stillFindable = true;
        void update() override {
            if (!victim) return;
            // The plain pointer is taken first, because the reference already reads empty when the
            // destroy call returns.
            GameObject* v = victim.get();
            world().destroy(v);
            sawEmpty = !victim;
            stillFindable = world().find("victim") != nullptr;
        }
    };
    GameObject& victim = world.createObject("victim");
    victim.tag = "Flag";
    GameObject& child = world.createObject("child", &victim);
    Ref<GameObject> childRef = child.ref();
    Destroyer& d = world.createObject("destroyer").addComponent<Destroyer>();
    d.victim = victim.ref();
    world.runFrame(kFrame);
    EXPECT_TRUE(d.sawEmpty);
    EXPECT_FALSE(d.stillFindable);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(world.findWithTag("Flag"), nullptr);
    // Of victim, child and destroyer, the last alone is left.
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST(Objects, DelayedDestroyFollowsScaledTime) {
    World world;
    Ref<GameObject> puff = world.createObject("puff").ref();
    world.destroy(puff.get(), 0.5f);
    // 0.5 s is 30 frames: after 29 (0.483 s) the object is still there, and the 100 frames at time
    // scale 0 add nothing. The last two bring it to 31 (0.517 s), one more than needed, so that
    // float rounding at 0.5 s cannot decide the result.
    for (int i = 0; i < 29; ++i) world.runFrame(kFrame);
    EXPECT_TRUE(puff);
    world.setTimeScale(0);
    for (int i = 0; i < 100; ++i) world.runFrame(kFrame);
    EXPECT_TRUE(puff);
    world.setTimeScale(1);
    world.runFrame(kFrame);
    world.runFrame(kFrame);
    EXPECT_FALSE(puff);
}

TEST(Objects, FindsSkipDestroyedAndInactiveObjectsAndKeepCreationOrder) {
    World world;
    GameObject& a = world.createObject("Rock");
    a.tag = "Rock";
    GameObject& b = world.createObject("Rock");
    b.tag = "Rock";
    GameObject& c = world.createObject("Rock");
    c.tag = "Rock";
    EXPECT_EQ(world.find("Rock"), &a);
    // Outside a frame this frees the object, so a must not be used from here on.
    world.destroy(&a);
    c.setActive(false);
    EXPECT_EQ(world.find("Rock"), &b);
    EXPECT_EQ(world.findAllWithTag("Rock"), std::vector<GameObject*>{&b});
}

TEST(Objects, SecondSingletonClaimantDestroysItself) {
    World world;
    // The reference is static and may still hold what another test left in it.
    Controller::control.reset();
    GameObject& first = world.createObject("first");
    first.addComponent<Controller>();
    GameObject& second = world.createObject("second");
    // Outside a frame addComponent wakes the component before it returns, so the claim is already
    // lost by the next line.
    second.addComponent<Controller>();
    EXPECT_EQ(Controller::control.get(), first.getComponent<Controller>());
    EXPECT_TRUE(second.destroyed());
    EXPECT_FALSE(first.destroyed());
    // Once the holder is gone, the reference reads empty and a newcomer may claim it.
    world.destroy(&first);
    EXPECT_FALSE(Controller::control);
    GameObject& third = world.createObject("third");
    third.addComponent<Controller>();
    EXPECT_EQ(Controller::control.get(), third.getComponent<Controller>());
    // Empties the static reference before the world that owns third goes away.
    Controller::control.reset();
}

// A claimant that destroys itself while a scene wakes up outside a frame must not cost the
// components queued after it their awake (nor free objects the scene build still holds).
struct AwakeMarker : Component {
    static inline int awoken = 0;
    void awake() override { ++awoken; }
};

TEST(Objects, SelfDestroyingClaimantInASceneBuildLeavesTheRestAwake) {
    using Marker = AwakeMarker;
    World world;
    Controller::control.reset();
    Marker::awoken = 0;
    world.registerScene("Game", {{}, [](World& w) {
                                     w.createObject("first").addComponent<Controller>();
                                     w.createObject("second").addComponent<Controller>();
                                     for (int i = 0; i < 3; ++i)
                                         w.createObject("marker").addComponent<Marker>();
                                 }});
    ASSERT_TRUE(world.loadScene("Game"));
    EXPECT_EQ(Marker::awoken, 3);
    // Five objects were built; second is gone before a frame has run, which leaves first and the
    // three markers.
    EXPECT_EQ(world.objectCount(), 4u);
    world.runFrame(kFrame);
    EXPECT_EQ(world.find("second"), nullptr);
    Controller::control.reset();
}

TEST(Objects, KeptObjectsSurviveSceneLoadsOthersDoNot) {
    World world;
    world.registerScene("Start", {{}, [](World& w) { w.createObject("title"); }});
    world.registerScene("Game", {{}, [](World& w) { w.createObject("maze"); }});
    ASSERT_TRUE(world.loadScene("Start"));
    GameObject* keeper = &world.createObject("music");
    keeper->keepOnSceneLoad = true;
    // The child carries no keep flag of its own and survives through its parent.
    GameObject& keptChild = world.createObject("child", keeper);
    Ref<GameObject> keptChildRef = keptChild.ref();
    Ref<GameObject> title = world.find("title")->ref();
    ASSERT_TRUE(world.loadScene("Game"));
    EXPECT_FALSE(title);
    EXPECT_TRUE(keptChildRef);
    EXPECT_NE(world.find("music"), nullptr);
    EXPECT_NE(world.find("maze"), nullptr);
    EXPECT_EQ(world.activeScene(), "Game");
    EXPECT_FALSE(world.loadScene("Nowhere"));
    EXPECT_NE(world.lastError().find("Nowhere"), std::string::npos);
}

TEST(Objects, SceneLoadRequestedDuringAFrameHappensAtItsEnd) {
    World world;
    // Static because a local class cannot use the function's ordinary variables. It also has to
    // outlast the Exit component, which is destroyed by the load it asks for.
    static bool mazeStillThere = false;
    struct Exit : Component {
        void update() override {
            world().loadScene("Start");
            mazeStillThere = world().find("maze") != nullptr;  // here for the rest of the frame
        }
    };
    world.registerScene("Start", {{}, [](World& w) { w.createObject("title"); }});
    world.registerScene("Game", {{}, [](World& w) {
                                     w.createObject("maze");
                                     w.createObject("exit").addComponent<Exit>();
                                 }});
    // Called between frames, so the maze and the exit exist on return; the load that Exit requests
    // is the one that has to wait.
    world.loadScene("Game");
    world.runFrame(kFrame);
    EXPECT_TRUE(mazeStillThere);
    EXPECT_NE(world.find("title"), nullptr);
    EXPECT_EQ(world.find("maze"), nullptr);
}

TEST(Objects, ComponentLookupsFollowComponentsAddedLater) {
    struct Shape : Component {};
    struct Circle : Shape {};
    struct Label : Component {};
    World world;
    GameObject& o = world.createObject("o");
    EXPECT_EQ(o.getComponent<Shape>(), nullptr);  // asked before there is one
    // If lookups keep their answers, these nulls must be dropped once a component is added.
    EXPECT_EQ(o.getComponent<Circle>(), nullptr);
    Circle& circle = o.addComponent<Circle>();
    // A lookup by base type also finds a derived component, so the Circle answers for Shape.
    EXPECT_EQ(o.getComponent<Shape>(), &circle);
    EXPECT_EQ(o.getComponent<Circle>(), &circle);
    EXPECT_EQ(o.getComponent<Label>(), nullptr);
    o.addComponent<Shape>();  // the first match stays the answer
    Label& label = o.addComponent<Label>();
    EXPECT_EQ(o.getComponent<Shape>(), &circle);
    EXPECT_EQ(o.getComponent<Label>(), &label);
    EXPECT_EQ(world.createObject("p").getComponent<Label>(), nullptr);  // per object
}

TEST(Objects, ActivityFollowsParentsFlagsAndDestruction) {
    World world;
    GameObject& root = world.createObject("root");
    GameObject& mid = world.createObject("mid", &root);
    GameObject& leaf = world.createObject("leaf", &mid);
    GameObject& other = world.createObject("other");
    EXPECT_TRUE(leaf.activeInHierarchy());  // asked, so an answer is kept from here on
    root.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(other.activeInHierarchy());
    // The move alone turns the answer: root is still inactive, and leaf's own flag is never
    // touched in this test.
    leaf.setParent(&other);
    EXPECT_TRUE(leaf.activeInHierarchy());
    other.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    other.setActive(true);
    root.setActive(true);
    // Goes back under mid, whose parents are active again, so that destroying mid takes leaf
    // along.
    leaf.setParent(&mid);
    EXPECT_TRUE(leaf.activeInHierarchy());
    // Outside a frame a destroyed object's memory goes at once: ask after it through a reference.
    const Ref<GameObject> leafLeft = leaf.ref();
    world.destroy(&mid);
    EXPECT_FALSE(leafLeft) << "a child goes with its parent";
    EXPECT_TRUE(root.activeInHierarchy());
}

}  // namespace
