// The physics queries a round makes every step must not allocate: casts, and contact updates
// whose pair set does not grow.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/physics/physics_maze.h"
#include "engine/physics/physics_world.h"

namespace {

using engine::Vec2;
using engine::physics::ColliderId;
using engine::physics::ColliderInfo;
using engine::physics::Hit;
using engine::physics::World;

using physics_test::addMaze;
using physics_test::trigger;

TEST(PhysicsAllocation, CountingSeesAllocations) {
    test_support::AllocationWatch watch;
    void* p = ::operator new(64);
    const std::size_t seen = watch.count();
    ::operator delete(p);
    // If another operator new replaced ours, the checks below would prove nothing.
    EXPECT_EQ(seen, 1u);
}

TEST(PhysicsAllocation, CastsAndSteadyContactUpdatesDoNotAllocate) {
    World world;
    addMaze(world, {"#######", "#.....#", "#.#.#.#", "#.....#", "#######"});
    std::vector<ColliderId> movers;
    for (int k = 0; k < 4; ++k)
        movers.push_back(
            world.addBox({1, static_cast<float>(1 + (k % 2) * 2)}, {0.3f, 0.3f}, trigger("Mover")));
    for (int k = 1; k <= 5; ++k) world.addCircle({static_cast<float>(k), 1}, 0.3f, trigger("Flag"));

    int begins = 0;
    auto cycle = [&] {
        // Every mover sweeps its corridor and back, beginning and ending contacts.
        for (int step = 0; step < 80; ++step) {
            const float x = 1 + 4 * std::fabs(std::sin(static_cast<float>(step) * 0.04f));
            for (ColliderId id : movers) world.setCentre(id, {x, world.centre(id).y});
            world.updateContacts([&](void*, ColliderId, void*, ColliderId) { ++begins; },
                                 [&](void*, ColliderId, void*, ColliderId) {});
        }
        // Park them apart so that every cycle starts from the same empty set.
        for (std::size_t k = 0; k < movers.size(); ++k)
            world.setCentre(movers[k],
                            {100.0f + 10.0f * static_cast<float>(k), world.centre(movers[k]).y});
        world.updateContacts([](void*, ColliderId, void*, ColliderId) {});
    };
    cycle();  // grows the buffers to the largest pair set
    const int firstCycle = begins;

    test_support::AllocationWatch watch;
    std::array<Hit, 8> hits;
    std::size_t found = 0;
    int cast = 0;
    for (int x = 1; x <= 5; ++x) {
        for (Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
            const Vec2 p{static_cast<float>(x), 1};
            cast += world.lineCast(p + dir * 1.45f, p).has_value();
            found += world.rayCastAll(p + dir, dir, 0.01f, hits);
        }
    }
    cycle();
    EXPECT_EQ(watch.count(), 0u);
    EXPECT_EQ(cast, 20);
    EXPECT_GT(found, 0u);
    EXPECT_GT(firstCycle, 0);
    EXPECT_EQ(begins, 2 * firstCycle);
}

}  // namespace
