#include "engine/app/app.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#endif

#include "engine/app/app_paths.h"
#include "engine/app/data_folder.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/pointer_forwarding.h"
#include "engine/input/sdl_input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

constexpr int kMinWindowWidth = 320, kMinWindowHeight = 180;
#ifndef __EMSCRIPTEN__
constexpr double kIdleSleepThreshold = 0.002;  // sleep only when the next frame is this far off
#endif
constexpr const char* kPrefsFile = "/prefs.txt";

// Taken while the program's statics are set up, before main: start-up times are counted from here.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

}  // namespace

App::App(AppOptions options) : options_(std::move(options)), pacer_(options_.logicRate) {}

App::~App() {
    renderer_.reset();  // its GPU textures go before the pictures they were made from
    world_.reset();     // objects, then services (assets, audio, interface)
    assets_.reset();
    input_.reset();
    screen_.reset();
    inputSource_.reset();
    prefs_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

void App::fail(std::string message, bool logged) {
    if (!error_.empty()) return;  // the first problem is the one to report
    error_ = std::move(message);
    errorLogged_ = logged;
    stopping_ = true;
}

bool App::startSdl() {
    if (options_.headless) {
        // Before SDL_Init: the drivers are chosen there.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Otherwise SDL backs the window's surface with an OpenGL renderer (llvmpipe here),
        // which costs threads and time for pictures nobody sees until they are captured.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        fail(std::string("cannot start SDL: ") + SDL_GetError(), false);
        return false;
    }
    sdlStarted_ = true;
    return true;
}

bool App::openWindow() {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    int w = kHeadlessWidth, h = kHeadlessHeight;
    if (!options_.headless) {
        flags |= SDL_WINDOW_RESIZABLE;
        w = kWindowWidth;
        h = kWindowHeight;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
        flags |= SDL_WINDOW_FULLSCREEN;
#endif
    }
    window_ = SDL_CreateWindow(options_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        fail(std::string("cannot open a window: ") + SDL_GetError(), false);
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    if (!options_.headless)
        sdlRenderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_)  // headless, or no GPU: draw in software
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        fail(std::string("cannot create a renderer: ") + SDL_GetError(), false);
        return false;
    }
    return true;
}

bool App::open() {
    if (!startSdl()) return false;

    std::string error;
    dataFolder_ = findDataFolder(options_.dataDir, error);
    if (dataFolder_.empty()) {
        fail(error, false);
        return false;
    }
    std::string executableDir;
    if (char* base = SDL_GetBasePath()) {
        executableDir = base;
        SDL_free(base);
    }
    const std::string assetsRoot = findAssetsRoot(options_.assetsDir, executableDir);
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsRoot, ec)) {
        fail("assets folder '" + assetsRoot + "' not found", false);
        return false;
    }

    if (!openWindow()) return false;

    world_ = std::make_unique<World>(
        WorldSettings{static_cast<float>(1.0 / options_.physicsRate), kMaxStepsPerFrame});
    prefs_ = std::make_unique<Prefs>(dataFolder_ + kPrefsFile);
#ifdef __EMSCRIPTEN__
    // The data folder is kept in IndexedDB (web/storage.js); each save is written back at once.
    prefs_->onSaved = [] {
        EM_ASM({
            if (Module.flagrunnerStorage) Module.flagrunnerStorage.sync();
        });
    };
#endif
    world_->setPrefs(prefs_.get());
    assets_ = std::make_shared<Assets>(assetsRoot, &world_->log());
    setUpServices();
    return true;
}

void App::setUpServices() {
    World& w = *world_;
    w.setService<Assets>(assets_);
    input_ = std::make_shared<Input>();
    w.setService<Input>(input_);
    screen_ = std::make_shared<Screen>();
    screen_->measure(window_, sdlRenderer_);
    w.setService<Screen>(screen_);
    w.setService<DataFolder>(std::make_shared<DataFolder>(DataFolder{dataFolder_}));
    w.setService<UiSystem>(std::make_shared<UiSystem>());
    AudioSettings audio;
    audio.assetsRoot = assets_->root();
    w.setService<AudioSystem>(std::make_shared<AudioSystem>(w, audio));

    inputSource_ = std::make_unique<SdlInputSource>();
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    w.inputPhase = [this](World&) { inputPhase(); };
    w.drawPhase = [this](World&) { drawPhase(); };
}

bool App::finalFrame() const {
    return stopping_ || (options_.frames && framesRun_ + 1 >= *options_.frames);
}

void App::inputPhase() {
    input_->beginFrame();
    screen_->measure(window_, sdlRenderer_);
    inputSource_->poll(*input_, *screen_);
    forwardPointerEvents(*world_, *input_);
    if (input_->keyDown(Key::F11) && window_) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (input_->cameToForeground()) pacer_.reset();  // the time away is not owed to the game
    if (input_->quitRequested()) stopping_ = true;
}

void App::drawPhase() {
    const bool last = finalFrame();
    if (!last && (!drawThisFrame_ || input_->inBackground())) return;
    const bool shoot = last && !options_.screenshot.empty();
    if (shoot) screen_->requestCapture(options_.screenshot);
    renderer_->drawFrame(*world_);
    renderer_->present();
    if (!firstFrameShown_) {  // start-up time, as bench/startup.py reads it
        firstFrameShown_ = true;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - kProgramStart);
        world_->log().info("first frame of ", world_->activeScene(), " drawn after ",
                           static_cast<long>(ms.count()), " ms");
#ifdef __EMSCRIPTEN__
        // The page (and its browser test) waits for this line before it shows or shoots anything.
        std::printf("flagrunner: ready, first frame of %s drawn\n", world_->activeScene().c_str());
#endif
    }
    // Requests are written in order, so ours (made after the game's) is the last one reported.
    if (shoot && screen_->lastCapturePath() != options_.screenshot)
        fail("no screenshot was written to " + options_.screenshot, false);
    else if (shoot && !screen_->lastCaptureError().empty())
        fail(screen_->lastCaptureError(), true);
}

bool App::runOneLogicFrame(bool draw) {
    drawThisFrame_ = draw;
    world_->runFrame(static_cast<float>(pacer_.frameSeconds()));
    ++framesRun_;
    if (options_.frames && framesRun_ >= *options_.frames) stopping_ = true;
    return !stopping_;
}

void App::runHeadless() {
    while (runOneLogicFrame(options_.drawEveryFrame)) {
    }
}

void App::realTimeTick() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const int due = pacer_.advance(static_cast<double>(now - lastCounter_) /
                                   static_cast<double>(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    for (int i = 0; i < due && !stopping_; ++i) runOneLogicFrame(i == due - 1);
#ifndef __EMSCRIPTEN__
    // In the browser the next call comes with the next display frame; SDL_Delay would spin.
    if (due == 0) {
        const double wait = pacer_.secondsUntilNext();
        if (wait > kIdleSleepThreshold) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
#endif
}

void App::runRealTime() {
    lastCounter_ = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // The browser owns the frame: it calls back once per display frame.
    // simulate_infinite_loop = 1: main() does not return, so the App on its stack stays alive.
    browserApp_ = this;
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* app = static_cast<App*>(self);
            const double began = emscripten_get_now();
            app->realTimeTick();
            const double ms = emscripten_get_now() - began;
            ++app->tickStats_.ticks;
            app->tickStats_.totalMs += ms;
            if (ms > app->tickStats_.maxMs) app->tickStats_.maxMs = ms;
            if (app->stopping_) {
                emscripten_cancel_main_loop();
                browserApp_ = nullptr;
            }
        },
        this, 0, 1);
#else
    while (!stopping_) realTimeTick();
#endif
}

int App::run() {
    if (!world_) {
        if (error_.empty()) fail("the app was not opened", false);
        return 1;
    }
    const std::string& scene = options_.scene;
    if (!world_->hasScene(scene)) {
        fail("unknown scene '" + scene + "'", false);
        return 1;
    }
    // A scene that cannot find its pictures, fonts or maps is not worth running: report the
    // file at fault and stop. Later failures (during play) are logged and play goes on.
    const std::size_t failuresBefore = assets_->failureCount();
    world_->loadScene(scene);
    if (assets_->failureCount() == failuresBefore) runOneLogicFrame(true);
    if (assets_->failureCount() > failuresBefore) {
        fail(assets_->lastError(), true);
        return 1;
    }
    if (!stopping_) {
        if (options_.headless)
            runHeadless();
        else
            runRealTime();
    }
    return error_.empty() ? 0 : 1;
}

}  // namespace engine
