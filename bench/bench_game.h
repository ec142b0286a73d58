#pragma once
// The real game, headless, for benchmarks: the "Game" scene built as the executable builds it,
// with a fixed clock, a private preference file and no sound device. With a screen, it also has
// what drawing needs: an offscreen window of the size asked for, SDL's software renderer, the
// engine's Renderer and the Screen and Input services.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace flagrunner::bench {

inline constexpr float kLogicFrame = 1.0f / 60.0f;

class BenchGame {
  public:
    // No screen (logic only), or a software-drawn offscreen window of width x height.
    struct Screen {
        int width = 0, height = 0;
        static Screen none() { return {}; }
        static Screen software(int w, int h) { return {w, h}; }
    };

    // Loads "Game" at `round` and plays until the red cars are moving.
    BenchGame(int round, Screen screen);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    engine::World& world() { return *world_; }
    // One logic frame of `dt` seconds, with the physics steps it holds.
    void frame(float dt = kLogicFrame);
    // Draws the world's current frame and presents it (only with a screen).
    void draw();
    // Keeps the game going however the undriven car fares: no game over, no lost round.
    void keepPlaying();
    int liveRedCars();
    bool redCarsMoving();
    const std::string& error() const { return error_; }
    const engine::Renderer* renderer() const { return renderer_.get(); }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Prefs> prefs_;
    std::unique_ptr<engine::World> world_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    bool sdlStarted_ = false;
    int round_;
    std::string error_;
};

}  // namespace flagrunner::bench
