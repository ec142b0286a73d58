/*
 * Builds the whole game world in the constructor and leaves it at the moment the red cars start to
 * move, so that callers measure play and not its opening. SDL comes first when a screen is asked
 * for, then the world and its services, then the scene. A failed stage stores its reason in error_
 * and returns early, possibly before world_ exists, so error() must be empty before frame(),
 * world() or liveRedCars() is used. Code outside the scene reaches the round, lives and movement
 * flag through the shared Settings::control.
 */
#include "bench_game.h"

#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/assets/level_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"
#include "flow/settings.h"
#include "scenes/game_rates.h"
#include "scenes/scenes.h"

namespace flagrunner::bench {

namespace {
// 1800 frames, which is 30 seconds of game time at the default 1/60 second frame.
constexpr int kMaxFramesToMove = 60 * 30;  // the round's opening, with plenty to spare
constexpr int kSpareLives = 3;
constexpr std::int64_t kClockTicks = 638'000'000'000'000'000;
// Tells apart the folders of several games in one process; the process id tells apart processes.
int instances = 0;
}  // namespace

BenchGame::BenchGame(int round, Screen screen) : round_(round) {
    dir_ = std::filesystem::temp_directory_path() /
           ("flagrunner-bench-" + std::to_string(::getpid()) + "-" + std::to_string(instances++));
    std::filesystem::create_directories(dir_);
    prefs_ = std::make_unique<engine::Prefs>((dir_ / "prefs.txt").string());

    if (screen.width > 0 && screen.height > 0) {
        // As the executable does headless: no display, no sound, the window's surface in memory.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The last argument, 1, replaces a value already in the environment. SDL reads these names
        // when a subsystem starts, so they must be set before that.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("SDL_Init: ") + SDL_GetError();
            return;
        }
        // Set only after SDL_Init succeeds. The early returns below still leave a constructed
        // object, so the destructor runs and relies on this flag.
        sdlStarted_ = true;
        window_ =
            SDL_CreateWindow("bench", 0, 0, screen.width, screen.height, SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        // Catches both failures: without a window no renderer is tried, and sdl_ stays null.
        if (!sdl_) {
            error_ = std::string("no software renderer: ") + SDL_GetError();
            return;
        }
    }

    world_ = std::make_unique<engine::World>(engine::WorldSettings{1.0f / kPhysicsStepsPerSecond});
    engine::World& w = *world_;
    w.log().setPrintNothing();
    w.clock().setFixed(kClockTicks);
    // The world gets a bare pointer, so prefs_ must outlive it.
    w.setPrefs(prefs_.get());
    auto& assets = w.setService<engine::Assets>(
        std::make_shared<engine::Assets>(FLAGRUNNER_SOURCE_ASSETS, &w.log()));
    w.setService<engine::AudioSystem>(std::make_shared<engine::AudioSystem>(
        w, engine::AudioSettings{FLAGRUNNER_SOURCE_ASSETS, false}));
    w.setService<engine::UiSystem>(std::make_shared<engine::UiSystem>());
    w.setService<engine::Input>(std::make_shared<engine::Input>());
    if (sdl_) {
        auto& measured = w.setService<engine::Screen>(std::make_shared<engine::Screen>());
        measured.measure(window_, sdl_);
        renderer_ = std::make_unique<engine::Renderer>(sdl_);
    }
    engine::addLevelResolver(w, assets, "Wall");
    registerScenes(w);
    if (!w.loadScene("Game")) {
        error_ = w.lastError();
        return;
    }
    // Set before the first frame runs, so the opening is already played at the requested round.
    if (Settings::control) Settings::control->Round = round;
    for (int i = 0; i < kMaxFramesToMove && !redCarsMoving(); ++i) frame();
    if (!redCarsMoving()) error_ = "the red cars never started moving";
    // Tested last, so an asset failure replaces the message above, and it is reported even when
    // the cars do move.
    if (assets.failureCount() > 0) error_ = assets.lastError();
}

// Order matters: renderer_ draws through sdl_, so it goes before SDL's own renderer, then the
// window, then SDL itself. The error_code overload keeps a failed removal from throwing out of the
// destructor.
BenchGame::~BenchGame() {
    renderer_.reset();
    world_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void BenchGame::frame(float dt) {
    world_->runFrame(dt);
}

void BenchGame::draw() {
    if (!renderer_) return;
    renderer_->drawFrame(*world_);
    renderer_->present();
}

// Meant to be called after each frame. It only raises the count: 2 lives become 3, while 5 stay 5.
void BenchGame::keepPlaying() {
    Settings* s = Settings::control.get();
    if (!s) return;
    if (s->Lives < kSpareLives) s->Lives = kSpareLives;
}

int BenchGame::liveRedCars() {
    int n = 0;
    for (int k = 1; k <= 5; ++k)
        if (world_->find("RedCar" + std::to_string(k))) ++n;
    return n;
}

// Also false while there is no Settings, in which case the constructor's loop runs to its limit
// and reports an error.
bool BenchGame::redCarsMoving() {
    const Settings* s = Settings::control.get();
    return s && s->isRedCarMove;
}

}  // namespace flagrunner::bench
