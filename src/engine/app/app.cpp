#include "engine/app/app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>
#endif

#include "engine/app/app_paths.h"
#include "engine/app/data_folder.h"
#include "engine/app/renderer_choice.h"
#include "engine/app/system_report.h"
#include "engine/app/window_settings.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/core/file_read.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/input/controller_mappings.h"
#include "engine/input/haptics.h"
#include "engine/input/input.h"
#include "engine/input/pointer_forwarding.h"
#include "engine/input/sdl_input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// A still window waits this long for an event at most, then runs a frame to look again (a
// score sent in the background, say).
constexpr int kStillWakeMs = 1000;
// Less than this from a tick's start to the end of its present, and the present did not wait
// for the display (no screen refreshes 1000 times a second).
constexpr double kLeastVsyncWait = 0.001;
#ifndef __EMSCRIPTEN__
constexpr int kHeldWakeMs = 100;  // a held recording looks at its presses this often at least
#endif
constexpr const char* kPrefsFile = "/prefs.txt";
constexpr const char* kHeadlessHint = "run with --headless to play without a window";
constexpr const char* kControllerMappings = "/gamecontrollerdb.txt";
constexpr std::size_t kMaxIconFileBytes = 1 << 20;  // a 1024-pixel icon is ~100 KiB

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
    if (options_.logicOnly) {
        // Timers and pictures in memory need no subsystem; events would only be polled for.
        if (SDL_Init(0) != 0) {
            fail(std::string("cannot start SDL: ") + SDL_GetError(), false);
            return false;
        }
        sdlStarted_ = true;
        return true;
    }
    if (options_.headless) {
        // Before SDL_Init: the drivers are chosen there.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Otherwise SDL backs the window's surface with an OpenGL renderer (llvmpipe here),
        // which costs threads and time for pictures nobody sees until they are captured.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Docks match the window to its desktop entry by this; a class the user set stays.
    if (!options_.windowClass.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options_.windowClass.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.windowClass.c_str(), 0);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The game lays itself out for either orientation.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        if (options_.headless)
            fail(std::string("cannot start SDL: ") + SDL_GetError(), false);
        else
            fail(std::string("no display could be opened (") + SDL_GetError() + "); " +
                     kHeadlessHint,
                 false);
        return false;
    }
    sdlStarted_ = true;
    // Without a display SDL may fall back to drawing offscreen: the game would run, unseen, at
    // full cost. Only a driver the user chose on purpose may do that.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!options_.headless && invisible && !(chosen && *chosen)) {
        fail(std::string("no display could be opened (only SDL's '") + driver +
                 "' video driver started); " + kHeadlessHint,
             false);
        return false;
    }
    return true;
}

namespace {

// Whether a window at this place and size would show on some display.
bool onSomeDisplay(int x, int y, int w, int h) {
    const SDL_Rect window{x, y, w, h};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, overlap;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap))
            return true;
    }
    return false;
}

// The usable area of the display holding the point, else of the first display.
DisplayArea usableAreaAt(int x, int y) {
    int index = 0;
    const SDL_Point point{x, y};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) index = i;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(index, &usable) != 0) return {};
    return {usable.x, usable.y, usable.w, usable.h};
}

}  // namespace

bool App::openWindow() {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.hiddenWindow) flags |= SDL_WINDOW_HIDDEN;
    int w = kHeadlessWidth, h = kHeadlessHeight;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (!options_.headless) {
        flags |= SDL_WINDOW_RESIZABLE;
        WindowSettings saved =
            loadWindowSettings(*prefs_, WindowSettings{false, kWindowWidth, kWindowHeight, {}, {}});
        if (saved.x && saved.y && !onSomeDisplay(*saved.x, *saved.y, saved.width, saved.height))
            saved.x = saved.y = std::nullopt;
        saved = fitToDisplay(saved, usableAreaAt(saved.x.value_or(0), saved.y.value_or(0)));
        w = options_.windowWidth ? options_.windowWidth : saved.width;
        h = options_.windowHeight ? options_.windowHeight : saved.height;
        if (saved.x && saved.y && onSomeDisplay(*saved.x, *saved.y, w, h)) {
            x = *saved.x;
            y = *saved.y;
        }
        // A size on the command line asks for a window, unless --fullscreen says otherwise.
        const bool fullscreen =
            options_.fullscreen.value_or(options_.windowWidth ? false : saved.fullscreen);
        if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        windowed_ = WindowSettings{fullscreen, w, h, saved.x, saved.y};
#if defined(__ANDROID__) || defined(__IPHONEOS__)
        flags |= SDL_WINDOW_FULLSCREEN;
#endif
    }
    if (options_.headless && options_.windowWidth > 0 && options_.windowHeight > 0) {
        w = options_.windowWidth;  // a phone's shape, say, for screenshots
        h = options_.windowHeight;
    }
    window_ = SDL_CreateWindow(options_.windowTitle.c_str(), x, y, w, h, flags);
    if (!window_) {
        fail(std::string("cannot open a window: ") + SDL_GetError(), false);
        return false;
    }
    SDL_SetWindowMinimumSize(window_, AppOptions::kMinWindowWidth, AppOptions::kMinWindowHeight);
    sdlRenderer_ = options_.headless ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE)
                                     : createWindowRenderer(window_);
    if (!sdlRenderer_) {
        fail(std::string("cannot create a renderer: ") + SDL_GetError(), false);
        return false;
    }
#ifdef __EMSCRIPTEN__
    presentsWithVsync_ = true;  // the browser calls once per display frame
#else
    // SDL's software renderer says it has vsync, but its present copies into the window's pixels
    // and returns at once: the loop would draw as fast as it can.
    SDL_RendererInfo info;
    presentsWithVsync_ = !options_.headless && SDL_GetRendererInfo(sdlRenderer_, &info) == 0 &&
                         (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                         !(info.flags & SDL_RENDERER_SOFTWARE);
#endif
    return true;
}

bool App::open() {
    // The folders first: a report of a start that failed still names them.
    std::string error;
    // Without a data folder the game is still played; it is said at once that nothing is kept.
    dataFolder_ = findDataFolder(options_.dataDir, error);
    if (!dataFolder_.empty() && !dataFolderUsable(dataFolder_, error)) dataFolder_.clear();
    std::string startProblem = dataFolder_.empty() ? error + "; playing on without saving" : "";
    std::string executableDir;
    if (char* base = SDL_GetBasePath()) {
        executableDir = base;
        SDL_free(base);
    }
    AssetsSearch search{options_.assetsDir, "", executableDir, FLAGRUNNER_INSTALLED_ASSETS};
    if (const char* fromEnv = std::getenv(kAssetsVariable)) search.fromEnv = fromEnv;
    assetsRoot_ = findAssetsRoot(search, error);
    if (assetsRoot_.empty()) {
        fail(error, false);
        return false;
    }
    if (!startSdl()) return false;

    prefs_ = std::make_unique<Prefs>(dataFolder_.empty() ? "" : dataFolder_ + kPrefsFile);
    if (startProblem.empty()) startProblem = prefs_->problem();
    if (!options_.logicOnly && !openWindow()) return false;

    world_ = std::make_unique<World>(
        WorldSettings{static_cast<float>(1.0 / options_.physicsRate), kMaxStepsPerFrame});
    world_->log().setPrintLevel(options_.logLevel);
    // Pictures in motion need the moving things' recent places; a run that draws none does not.
    world_->setMotionSampling(!options_.logicOnly && options_.drawEveryFrame);
    if (!startProblem.empty()) world_->log().error("flagrunner: ", startProblem);
    addControllerMappings(dataFolder_.empty() ? std::vector<std::string>{assetsRoot_}
                                              : std::vector<std::string>{assetsRoot_, dataFolder_});
#ifdef __EMSCRIPTEN__
    // The data folder is kept in IndexedDB (web/storage.js); each save is written back at once.
    prefs_->onSaved = [] {
        EM_ASM({
            if (Module.flagrunnerStorage) Module.flagrunnerStorage.sync();
        });
    };
#endif
    world_->setPrefs(prefs_.get());
    assets_ = std::make_shared<Assets>(assetsRoot_, &world_->log());
    setUpServices();
    setWindowIcon();
    return true;
}

std::vector<std::string> App::systemReport() const {
    return engine::systemReport(sdlRenderer_, dataFolder_, assetsRoot_);
}

void App::addControllerMappings(const std::vector<std::string>& folders) {
    // Mappings for pads SDL does not know yet: the game's own file, then the player's (which a
    // player can write to; a later mapping of a pad wins). SDL reads SDL_GAMECONTROLLERCONFIG.
    for (const std::string& folder : folders) {
        const std::string file = folder + kControllerMappings;
        if (!isRegularFile(file)) continue;
        std::string text, error;
        if (!readFileCapped(file, kMaxMappingFileBytes, text, error)) {
            world_->log().error(error, "; gamepad mappings not read");
            continue;
        }
        const PickedMappings picked = pickMappings(text, SDL_GetPlatform());
        int added = 0;
        for (const std::string& line : picked.lines)
            if (SDL_GameControllerAddMapping(line.c_str()) >= 0) ++added;
        world_->log().info(file, ": gamepad mappings added: ", added);
        if (picked.capped)
            world_->log().error(file, ": more than ", kMaxMappings,
                                " gamepads; the rest were left out");
    }
}

void App::setWindowIcon() {
    if (options_.headless || options_.windowIcon.empty()) return;
    const std::string path = assets_->root() + "/" + options_.windowIcon;
    std::string bytes, error;
    if (!readFileCapped(path, kMaxIconFileBytes, bytes, error)) {
        world_->log().error(error, "; window icon not loaded");
        return;
    }
    SDL_Surface* icon =
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!icon) {
        world_->log().error(path, ": window icon not loaded (", IMG_GetError(), ")");
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void App::rememberWindow() {
    if (options_.headless || !window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    windowed_.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    // Only a plain window's size and place are worth restoring.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    SDL_GetWindowPosition(window_, &x, &y);
    // The place is the client area's; a window is opened at its frame's place. Saved as the
    // frame's, it opens where it was left instead of a title bar lower at every start.
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    windowed_.x = x - left;
    windowed_.y = y - top;
}

void App::saveWindow() {
    if (options_.headless || !window_ || !prefs_) return;
    rememberWindow();
    if (!saveWindowSettings(*prefs_, windowed_) && prefs_->firstFailure("window"))
        world_->log().error("the window's settings could not be saved: ", prefs_->lastError());
}

void App::setUpServices() {
    World& w = *world_;
    w.setService<Assets>(assets_);
    input_ = std::make_shared<Input>();
    w.setService<Input>(input_);
    screen_ = std::make_shared<Screen>();
    screen_->dpiOverride = options_.dpi;
    if (options_.logicOnly) {
        screen_->pixelWidth = options_.windowWidth > 0 ? options_.windowWidth : kHeadlessWidth;
        screen_->pixelHeight = options_.windowHeight > 0 ? options_.windowHeight : kHeadlessHeight;
    }
    screen_->measure(window_, sdlRenderer_);
    w.setService<Screen>(screen_);
    auto folder = std::make_shared<DataFolder>(DataFolder{dataFolder_, {}});
#ifdef __EMSCRIPTEN__
    folder->changed = [] {
        EM_ASM({
            if (Module.flagrunnerStorage) Module.flagrunnerStorage.sync();
        });
    };
#endif
    if (!dataFolder_.empty()) w.setService<DataFolder>(folder);  // nothing is saved without one
    w.setService<UiSystem>(std::make_shared<UiSystem>());
    AudioSettings audio;
    audio.assetsRoot = assets_->root();
    audio.openDevice = !options_.logicOnly;
    w.setService<AudioSystem>(std::make_shared<AudioSystem>(w, audio));
    w.setService<Haptics>(deviceHaptics());

    inputSource_ = std::make_unique<SdlInputSource>();
    if (sdlRenderer_) renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    w.inputPhase = [this](World&) { inputPhase(); };
    w.drawPhase = [this](World&) { drawPhase(); };
}

bool App::finalFrame() const {
    return stopping_ || (options_.frames && framesRun_ + 1 >= *options_.frames);
}

void App::inputPhase() {
    input_->beginFrame();
    rememberWindow();
    measureScreen();
    eventsThisFrame_ = options_.logicOnly ? 0 : inputSource_->poll(*input_, *screen_);
    forwardPointerEvents(*world_, *input_);
    if (input_->keyDown(Key::F11)) screen_->requestFullscreen(!screen_->fullscreen);
    applyFullscreenRequest();
    if (input_->cameToForeground()) pacer_.reset();  // the time away is not owed to the game
    if (input_->quitRequested()) stopping_ = true;
}

bool App::pictureUnchanged() {
    // Only a held game (the menu, a full-screen ad) is worth the check: in play nearly every
    // frame moves something. A window uncovered needs its picture again.
    if (options_.headless || world_->time().timeScale != 0 || input_->exposedThisFrame()) {
        drawnSignature_.reset();
        return false;
    }
    const std::uint64_t now = renderer_->frameSignature(*world_);
    const bool same = drawnSignature_ == now;
    drawnSignature_ = now;
    pictureStill_ = same;
    return same;
}

void App::measureScreen() {
    screen_->measure(window_, sdlRenderer_);
#ifdef __EMSCRIPTEN__
    // The page, not the canvas element, is what fills the screen in the browser.
    screen_->fullscreen = EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
    screen_->safeArea = browserSafeArea_;
#endif
}

void App::applyFullscreenRequest() {
    const int request = screen_->takeFullscreenRequest();
    if (request < 0) return;
#ifdef __EMSCRIPTEN__
    // The page decides how (entering needs a gesture the browser accepts); without its hook
    // nothing happens.
    emscripten_run_script(request ? "if (typeof Module.flagrunnerRequestFullscreen == 'function') "
                                    "Module.flagrunnerRequestFullscreen(true);"
                                  : "if (typeof Module.flagrunnerRequestFullscreen == 'function') "
                                    "Module.flagrunnerRequestFullscreen(false);");
#else
    if (window_) SDL_SetWindowFullscreen(window_, request ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#endif
}

void App::drawPhase() {
    if (!renderer_) return;
    const bool last = finalFrame();
    if (!last && (!drawThisFrame_ || input_->inBackground())) return;
    if (!last && pictureUnchanged()) return;
    const bool shoot = last && !options_.screenshot.empty();
    if (shoot) screen_->requestCapture(options_.screenshot);
    drawAndPresent();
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
    pictureStill_ = false;
    world_->runFrame(static_cast<float>(pacer_.frameSeconds()));
    ++framesRun_;
    // Held with nothing moving, or out of sight: nothing is worth a frame until an event.
    still_ = !options_.headless && draw && eventsThisFrame_ == 0 && !world_->keptAwake() &&
             (pictureStill_ || input_->inBackground());
    if (!world_->fatalError().empty()) fail(world_->fatalError(), true);
    if (options_.frames && framesRun_ >= *options_.frames) stopping_ = true;
    return !stopping_;
}

void App::drawAndPresent() {
    renderer_->drawFrame(*world_);
    renderer_->present();
    presented_ = true;
#ifdef __EMSCRIPTEN__
    ++tickStats_.presents;
#endif
}

void App::drawBetweenFrames() {
    if (input_->inBackground() || pictureUnchanged()) return;
    drawAndPresent();
}

void App::runHeadless() {
    if (options_.drawRate <= 0 || !options_.drawEveryFrame) {
        while (runOneLogicFrame(options_.drawEveryFrame)) {
        }
        return;
    }
    // A screen of drawRate Hz on a steady clock: each of its frames runs the logic frames that
    // have come due and shows one picture.
    const double shown = 1.0 / options_.drawRate;
    while (!stopping_) {
        const int due = pacer_.advance(shown);
        world_->setDrawLead(pacer_.owedSeconds());
        if (due == 0) drawBetweenFrames();
        for (int i = 0; i < due && !stopping_; ++i) runOneLogicFrame(i == due - 1);
    }
}

void App::realTimeTick() {
    if (world_->logicFramesPerFrame() == 0) {
        heldTick();
        return;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const int due = pacer_.advance(static_cast<double>(now - lastCounter_) /
                                   static_cast<double>(SDL_GetPerformanceFrequency())) *
                    world_->logicFramesPerFrame();
    lastCounter_ = now;
    world_->setDrawLead(pacer_.owedSeconds());
    presented_ = false;
    for (int i = 0; i < due && !stopping_; ++i) runOneLogicFrame(i == due - 1);
    // A screen faster than the logic (120 Hz, say) gets its own pictures in between; vsync
    // paces them, so a picture shown is the wait. Without vsync a frame waits for the next
    // logic frame, as below.
    if (due == 0 && presentsWithVsync_ && world_->time().timeScale != 0) drawBetweenFrames();
    // A present that waited for the display is the wait; one that came back at once (vsync
    // turned off in the driver, say) is not, and the loop sleeps as without vsync.
    const double tickSeconds = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
    if (presented_ && presentsWithVsync_ && !still_ && tickSeconds >= kLeastVsyncWait) return;
#ifdef __EMSCRIPTEN__
    // The browser's loop stops until an event (or the wake-up timer) starts it again.
    if (still_ && !stopping_) {
        still_ = false;
        browserWaiting_ = true;
        emscripten_pause_main_loop();
        wakeTimer_ = emscripten_set_timeout(
            [](void* self) { static_cast<App*>(self)->wakeBrowserLoop(); }, kStillWakeMs, this);
    }
#else
    // In the browser the next call comes with the next display frame.
    if (stopping_) return;
    if (still_) {
        SDL_WaitEventTimeout(nullptr, kStillWakeMs);
        still_ = false;
        pacer_.dueNow();  // the time waited is not owed; whatever woke us is answered at once
        lastCounter_ = SDL_GetPerformanceCounter();
        return;
    }
    // Events wait for the next frame: they are read once a frame anyway.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double left = pacer_.secondsUntilNext() - spent;
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
#endif
}

void App::heldTick() {
    // No logic frame runs, so the recording held stays where it is; the interface still takes
    // presses (the one that lets it go on) and shows them.
    inputPhase();
    pacer_.reset();
    lastCounter_ = SDL_GetPerformanceCounter();
    drawBetweenFrames();
#ifndef __EMSCRIPTEN__
    if (!stopping_) SDL_WaitEventTimeout(nullptr, kHeldWakeMs);
#endif
}

void App::runRealTime() {
    lastCounter_ = SDL_GetPerformanceCounter();
    // A renderer that waits for the display's refresh paces the loop, with its jitter; without
    // one the loop sleeps to the frame and keeps its lateness owed.
    pacer_.snapToDisplay(presentsWithVsync_);
#ifdef __EMSCRIPTEN__
    // The browser owns the frame: it calls back once per display frame.
    // simulate_infinite_loop = 1: main() does not return, so the App on its stack stays alive.
    browserApp_ = this;
    // Every event SDL takes from the page (a touch, a key, a resize, the page shown again) ends
    // a still wait.
    SDL_AddEventWatch(
        [](void* self, SDL_Event*) -> int {
            static_cast<App*>(self)->wakeBrowserLoop();
            return 0;
        },
        this);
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
                // The page shows what comes next (after a replay, say): the canvas stays still.
                std::printf("flagrunner: stopped after %ld frames\n", app->framesRun_);
                std::fflush(stdout);
            }
        },
        this, 0, 1);
#else
    while (!stopping_) realTimeTick();
#endif
}

#ifdef __EMSCRIPTEN__
void App::wakeBrowserLoop() {
    if (!browserWaiting_) return;
    browserWaiting_ = false;
    emscripten_clear_timeout(wakeTimer_);
    pacer_.dueNow();  // as on the desktop: the wait is not owed, the wake answered at once
    lastCounter_ = SDL_GetPerformanceCounter();
    emscripten_resume_main_loop();
}
#endif

int App::run() {
    if (!world_) {
        if (error_.empty()) fail("the app was not opened", false);
        return 1;
    }
    const std::string& scene = options_.scene;
    if (!world_->hasScene(scene)) {
        std::string known;
        for (const std::string& name : world_->sceneNames())
            known += (known.empty() ? "" : ", ") + name;
        fail("unknown scene '" + scene + "'; the scenes are: " + known, false);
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
    started_ = true;
    if (!stopping_) {
        if (options_.headless)
            runHeadless();
        else
            runRealTime();
    }
#ifndef __EMSCRIPTEN__
    saveWindow();  // the browser's main loop never returns here; its page owns the canvas
#endif
    return error_.empty() ? 0 : 1;
}

}  // namespace engine
