// Cost of the physics queries a round makes: the car's 1.45-unit look-ahead cast, a pursuer's
// 0.01-unit probe, and one physics step (ten bodies moved, then the trigger contacts updated),
// in a full-size maze with ten moving bodies and twenty triggers.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/physics_world.h"

namespace {

using engine::Vec2;
using engine::physics::ColliderId;
using engine::physics::Hit;
using engine::physics::World;

constexpr int kWidth = 40;
constexpr int kHeight = 62;
constexpr int kMovers = 10;
constexpr int kTriggers = 20;
constexpr float kStep = 0.1f;  // the car's distance per physics step
constexpr int kCastPoints = 512;

// Walls on the border, pillars on every even cell, and short wall runs between pillars chosen by
// a fixed hash; every fourth row (1, 5, 9, ...) is left open as a long corridor for the movers.
bool isWall(int i, int j) {
    if (i == 0 || j == 0 || i == kWidth - 1 || j == kHeight - 1) return true;
    if (j % 4 == 1) return false;
    if (i % 2 == 0 && j % 2 == 0) return true;
    if (i % 2 == 1 && j % 2 == 1) return false;
    const std::uint32_t h =
        static_cast<std::uint32_t>(i * 73856093) ^ static_cast<std::uint32_t>(j * 19349663);
    return (h >> 7) % 3 == 0;
}

Vec2 cellCentre(int i, int j) {
    return {static_cast<float>(i), static_cast<float>(j)};
}

struct Mover {
    ColliderId id;
    Vec2 position;
    float dir;  // +1 or -1 along x
};

struct Round {
    World world;
    std::vector<Mover> movers;
    std::vector<Vec2> castFrom;  // free cell centres
    std::vector<Vec2> castDir;

    Round() {
        std::vector<std::uint8_t> solid(kWidth * kHeight);
        for (int j = 0; j < kHeight; ++j)
            for (int i = 0; i < kWidth; ++i) solid[i + j * kWidth] = isWall(i, j) ? 1 : 0;
        // Cell (i, j) is centred on the point (i, j), as in the game's mazes.
        world.addTileGrid({-0.5f, -0.5f}, kWidth, kHeight, solid, {nullptr, "Wall", false});

        for (int k = 0; k < kMovers; ++k) {
            const Vec2 start = cellCentre(1 + (k * 7) % (kWidth - 2), 1 + 4 * (k % 15));
            const ColliderId id = k % 2 == 0
                                      ? world.addBox(start, {0.3f, 0.3f}, {nullptr, "RedCar", true})
                                      : world.addCircle(start, 0.4f, {nullptr, "RedCar", true});
            movers.push_back({id, start, k % 3 == 0 ? -1.0f : 1.0f});
        }
        // Flags and rocks, half of them on the movers' corridors so that contacts happen.
        for (int k = 0; k < kTriggers; ++k) {
            const int j = k % 2 == 0 ? 1 + 4 * (k % 10) : 3 + 4 * (k % 12);
            const int i = 1 + (k * 11) % (kWidth - 2);
            const Vec2 at = cellCentre(i, isWall(i, j) ? 1 : j);
            if (k % 4 == 3)
                world.addCircle(at, 0.45f, {nullptr, "Rock", true});
            else
                world.addBox(at, {0.3f, 0.3f}, {nullptr, "Flag", true});
        }

        const Vec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int k = 0; castFrom.size() < kCastPoints; ++k) {
            const int i = 1 + (k * 13) % (kWidth - 2);
            const int j = 1 + (k * 29) % (kHeight - 2);
            if (isWall(i, j)) continue;
            castFrom.push_back(cellCentre(i, j));
            castDir.push_back(dirs[k % 4]);
        }
    }

    void moveBodies() {
        for (Mover& m : movers) {
            const float next = m.position.x + m.dir * kStep;
            if (next < 1.0f || next > static_cast<float>(kWidth - 2)) m.dir = -m.dir;
            m.position.x += m.dir * kStep;
            world.setCentre(m.id, m.position);
        }
    }
};

// Includes placing the car's box on the cast's end, where the car stands in the game.
void BM_LookAheadLineCast(benchmark::State& state) {
    Round round;
    const ColliderId car = round.world.addBox({}, {0.3f, 0.3f}, {nullptr, "Car", false});
    std::size_t k = 0;
    int hits = 0;
    for (auto _ : state) {
        const Vec2 p = round.castFrom[k];
        round.world.setCentre(car, p);
        const std::optional<Hit> hit = round.world.lineCast(p + round.castDir[k] * 1.45f, p);
        hits += hit.has_value() && hit->id != car;
        benchmark::DoNotOptimize(hit);
        k = (k + 1) % round.castFrom.size();
    }
    state.counters["blocked_ratio"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LookAheadLineCast);

void BM_NeighbourProbeRayCast(benchmark::State& state) {
    Round round;
    std::array<Hit, 8> out;
    std::size_t k = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const Vec2 dir = round.castDir[k];
        found += round.world.rayCastAll(round.castFrom[k] + dir, dir, 0.01f, out);
        benchmark::DoNotOptimize(out);
        k = (k + 1) % round.castFrom.size();
    }
    state.counters["hits_per_probe"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_NeighbourProbeRayCast);

void BM_PhysicsStep(benchmark::State& state) {
    Round round;
    long begins = 0;
    for (auto _ : state) {
        round.moveBodies();
        round.world.updateContacts([&](void*, ColliderId, void*, ColliderId) { ++begins; });
    }
    state.counters["begins_per_step"] =
        benchmark::Counter(static_cast<double>(begins) / static_cast<double>(state.iterations()));
    state.counters["overlapping_pairs"] =
        static_cast<double>(round.world.overlappingPairs().size());
}
BENCHMARK(BM_PhysicsStep);

}  // namespace
