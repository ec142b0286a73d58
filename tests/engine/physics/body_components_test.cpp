// Bodies, colliders and casts as components see them, through the real frame loop.
#include "engine/physics/body_components.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/tilemap.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

namespace {

// Builds small worlds of objects with rigidbodies, colliders and a tilemap, then checks how moves,
// trigger contacts and casts appear at component level. Moves and contacts go through runFrame: a
// test queues a move or places overlapping colliders, runs a frame of this length, then reads
// positions or what the components recorded. Casts are asked directly between frames and must see
// the world as it stands at that moment.
constexpr float kFrame = 1.0f / 60.0f;

struct ContactLog : Component {
    std::vector<std::string> met;
    void onTriggerEnter(Collider& other) override { met.push_back(other.gameObject().name); }
};

GameObject& makeBody(World& w, const std::string& name, Vec2 at, bool trigger) {
    GameObject& o = w.createObject(name);
    o.tag = name;
    o.setPosition({at.x, at.y, 0});
    o.addComponent<Rigidbody>();
    auto& box = o.addComponent<BoxCollider>(Vec2{0.3f, 0.3f});
    box.isTrigger = trigger;
    o.addComponent<ContactLog>();
    return o;
}

TEST(Bodies, MoveTakesEffectAtTheNextPhysicsStep) {
    World world;
    GameObject& car = makeBody(world, "Car", {0, 0}, true);
    world.runFrame(kFrame);
    car.getComponent<Rigidbody>()->movePosition({0.1f, 0});
    EXPECT_EQ(car.position().x, 0);
    world.runFrame(kFrame);
    EXPECT_FLOAT_EQ(car.position().x, 0.1f);
}

TEST(Bodies, TriggerContactsReachBothSidesOncePerOverlap) {
    World world;
    GameObject& car = makeBody(world, "Car", {0, 0}, false);
    GameObject& flag = makeBody(world, "Flag", {2, 0}, true);
    auto& carLog = *car.getComponent<ContactLog>();
    auto& flagLog = *flag.getComponent<ContactLog>();
    auto* body = car.getComponent<Rigidbody>();
    // Quarter-unit steps put the car at 1.75, 2 and 2.25, within reach of the flag for several
    // frames running, so a contact repeated every frame would log more than one entry.
    for (int i = 1; i <= 20; ++i) {  // drive through the flag and out the other side
        body->movePosition({0.25f * i, 0});
        world.runFrame(kFrame);
    }
    EXPECT_EQ(carLog.met, std::vector<std::string>{"Flag"});
    EXPECT_EQ(flagLog.met, std::vector<std::string>{"Car"});
    body->movePosition({2, 0});  // back in: a new overlap
    world.runFrame(kFrame);
    EXPECT_EQ(carLog.met.size(), 2u);
}

TEST(Bodies, ContactWithAnObjectDestroyedInTheSameStepIsSkipped) {
    World world;
    struct Eater : Component {
        int eaten = 0;
        void onTriggerEnter(Collider& other) override {
            ++eaten;
            world().destroy(&other.gameObject());
        }
    };
    GameObject& car = world.createObject("Car");
    car.addComponent<Rigidbody>();
    car.addComponent<BoxCollider>(Vec2{0.3f, 0.3f}).isTrigger = false;
    // Order matters: this component destroys the flag before the log added after it gets its turn,
    // so an empty log shows that the other object is checked again between components.
    car.addComponent<Eater>();
    car.addComponent<ContactLog>();
    // Static because a local class cannot use the enclosing function's automatic variables.
    static int heard = 0;
    struct Listener : Component {
        void onTriggerEnter(Collider&) override { ++heard; }
    };
    GameObject& flag = world.createObject("Flag");
    flag.addComponent<BoxCollider>(Vec2{0.3f, 0.3f});
    flag.addComponent<Listener>();
    Ref<GameObject> flagRef = flag.ref();
    world.runFrame(kFrame);
    EXPECT_EQ(car.getComponent<Eater>()->eaten, 1);
    EXPECT_TRUE(car.getComponent<ContactLog>()->met.empty()) << "later components skip it too";
    EXPECT_EQ(heard, 0) << "the flag was gone before its turn";
    EXPECT_FALSE(flagRef);
}

TEST(Bodies, CastsReportTheTilemapByTagAndCollidersContainingTheStart) {
    World world;
    GameObject& level = world.createObject("Level");
    level.setPosition({0.5f, 0.5f, 0});
    GameObject& walls = world.createObject("Walls", &level);
    walls.tag = "Wall";
    auto& map = walls.addComponent<Tilemap>();
    map.setSize({{-2, -2, 0}, {4, 4, 1}}, 1);
    // In x, -2 + 2 plus half a cell plus the level's 0.5 gives 1; in y, -2 + 1 + 0.5 + 0.5 gives
    // 0.
    map.setTile(2, 1, 0);  // the cell centred on (1, 0)
    walls.addComponent<TilemapCollider>();
    GameObject& car = makeBody(world, "Car", {0, 0}, true);

    // The wall tile spans x from 0.5 to 1.5, so the cast starts inside it and the distance is 0.
    auto wall = lineCast(world, {1.45f, 0}, {0, 0});  // the next cell right is wall
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->collider->tag(), "Wall");
    EXPECT_FLOAT_EQ(wall->distance, 0);
    auto free = lineCast(world, {0, 1.45f}, {0, 0});  // above is free: the car itself
    ASSERT_TRUE(free);
    EXPECT_EQ(&free->collider->gameObject(), &car);

    std::array<CastHit, 4> hits;
    EXPECT_EQ(rayCastAll(world, {1, 0}, {1, 0}, 0.01f, hits), 1u);
    EXPECT_EQ(hits[0].collider->tag(), "Wall");
    EXPECT_EQ(rayCastAll(world, {0, 1}, {0, 1}, 0.01f, hits), 0u);
    // Moving the level moves its walls.
    level.setPosition({1.5f, 0.5f, 0});
    // No frame runs after the level moves, so the cast itself has to account for the parent's new
    // position.
    EXPECT_EQ(rayCastAll(world, {2, 0}, {1, 0}, 0.01f, hits), 1u);
    // Destroyed colliders vanish from casts at once.
    world.destroy(&car);
    EXPECT_FALSE(lineCast(world, {0, 1.45f}, {0, 0}));
}

}  // namespace
