// The cost of the real game, headless: one logic frame of play with five red cars (round 9, so
// all five hunt; with its physics steps), a frame holding exactly one physics step, and drawing
// a frame of play with SDL's software renderer at 1280 x 720 up to 3840 x 2160. The car is not
// driven: it runs into walls and red cars, crashes and restarts, as in play; lives are topped up
// so the game never ends. Counters: red_cars is the number of red cars on the board on average
// (counted on every kCountEvery-th frame: counting looks up each car by name).

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "scenes/game_rates.h"

namespace {

using flagrunner::bench::BenchGame;

constexpr int kFiveRedCarRound = 9;
constexpr long kCountEvery = 32;

bool ready(benchmark::State& state, const BenchGame& game) {
    if (game.error().empty()) return true;
    state.SkipWithError(game.error().c_str());
    return false;
}

// Runs frames of `dt`; the per-iteration figure is one frame.
void runFrames(benchmark::State& state, float dt) {
    BenchGame game(kFiveRedCarRound, BenchGame::Screen::none());
    if (!ready(state, game)) return;
    long redCars = 0, counts = 0, frames = 0;
    for (auto _ : state) {
        game.frame(dt);
        game.keepPlaying();
        if (frames++ % kCountEvery == 0) {
            redCars += game.liveRedCars();
            ++counts;
        }
    }
    state.counters["red_cars"] =
        counts ? static_cast<double>(redCars) / static_cast<double>(counts) : 0.0;
}

void BM_GameLogicFrame(benchmark::State& state) {
    runFrames(state, flagrunner::bench::kLogicFrame);
}
BENCHMARK(BM_GameLogicFrame)->Unit(benchmark::kMicrosecond);

// A frame as long as one physics step: the step plus one frame of logic around it.
void BM_GameFrameWithOnePhysicsStep(benchmark::State& state) {
    runFrames(state, 1.0f / flagrunner::kPhysicsStepsPerSecond);
}
BENCHMARK(BM_GameFrameWithOnePhysicsStep)->Unit(benchmark::kMicrosecond);

// Drawing only, at state.range(0) x state.range(1): the world advances between draws, off the
// clock.
void BM_SoftwareDraw(benchmark::State& state) {
    BenchGame game(kFiveRedCarRound, BenchGame::Screen::software(static_cast<int>(state.range(0)),
                                                                 static_cast<int>(state.range(1))));
    if (!ready(state, game)) return;
    for (auto _ : state) {
        state.PauseTiming();
        game.frame();
        game.keepPlaying();
        state.ResumeTiming();
        game.draw();
    }
    if (const auto* r = game.renderer()) {
        state.counters["world_quads"] = r->worldQuadsDrawn();
        state.counters["canvas_quads"] = r->canvasQuadsDrawn();
    }
}
BENCHMARK(BM_SoftwareDraw)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

}  // namespace
