#pragma once
// App: the window (or none, headless), the services the engine's front end provides, and the
// main loop. Game logic runs at a fixed rate (world.runFrame(1 / logicRate) per logic frame);
// drawing happens once per display frame with vsync, or once per logic frame headless.
//
//   App app(options);
//   if (!app.open()) { report app.error(); }
//   registerScenes(app.world());
//   return app.run();

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/app/frame_pacer.h"
#include "engine/app/window_settings.h"
#include "engine/render/screen.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Assets;
class Input;
class Prefs;
class Renderer;
class Screen;
class SdlInputSource;
class World;

class App {
  public:
    static constexpr int kWindowWidth = 1280, kWindowHeight = 720;       // first window size
    static constexpr int kHeadlessWidth = 1920, kHeadlessHeight = 1080;  // the canvas, 1:1

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Starts SDL, opens the window and renderer, and sets up the world's services (assets,
    // input, screen, audio, interface, data folder and preferences). False, with error(), if not.
    bool open();

    World& world() { return *world_; }
    Assets& assets() { return *assets_; }
    const std::string& dataFolder() const { return dataFolder_; }
    // SDL's version, the drivers, the renderer and the folders, as far as open() got.
    std::vector<std::string> systemReport() const;

    // Opens the options' scene and runs until the window closes or the frame count is reached.
    // Returns the exit status: 0, or 1 with error() set.
    int run();

    const std::string& error() const { return error_; }
    // Logic frames run so far.
    long framesRun() const { return framesRun_; }
    // Whether the options' scene opened and its first frame ran (false after a start-up error).
    bool started() const { return started_; }
    // Whether error() has already gone to the log (and so to standard error).
    bool errorLogged() const { return errorLogged_; }

#ifdef __EMSCRIPTEN__
    // The work done in the browser's frame callbacks so far, for the page to read.
    struct TickStats {
        long ticks = 0;
        long presents = 0;  // pictures drawn and shown
        double totalMs = 0;
        double maxMs = 0;
    };
    const TickStats& tickStats() const {
        return tickStats_;
    }
    // The app whose main loop the browser is running; nullptr before run() or after it stops.
    static App* browserApp() {
        return browserApp_;
    }
    // The page's safe-area insets in CSS pixels, applied from the next frame on.
    static void setBrowserSafeArea(float top, float right, float bottom, float left) {
        browserSafeArea_ = {top, right, bottom, left};
    }
#endif

  private:
    bool startSdl();
    bool openWindow();
    void setUpServices();
    void addControllerMappings(const std::vector<std::string>& folders);
    void setWindowIcon();
    void rememberWindow();
    void saveWindow();
    void inputPhase();
    void measureScreen();
    void applyFullscreenRequest();
    void drawPhase();
    // A picture between logic frames, for a screen faster than the logic (the state as the
    // last frame left it, moving things drawn where they are at the moment shown).
    void drawBetweenFrames();
    void drawAndPresent();  // one picture drawn and shown, counted for the browser's probe
    bool pictureUnchanged();
    bool runOneLogicFrame(bool draw);
    void runHeadless();
    void runRealTime();
    void realTimeTick();
    void heldTick();  // while the world asks for no logic frames
    bool finalFrame() const;
    void fail(std::string message, bool logged);

    AppOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Prefs> prefs_;
    std::shared_ptr<Assets> assets_;
    std::shared_ptr<Input> input_;
    std::shared_ptr<Screen> screen_;
    std::unique_ptr<SdlInputSource> inputSource_;
    std::unique_ptr<Renderer> renderer_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    bool sdlStarted_ = false;
    bool presentsWithVsync_ = false;  // the display paces presents: pictures may come between
    bool presented_ = false;          // a picture went to the screen this tick
    FramePacer pacer_;
    WindowSettings windowed_;        // the window as last seen outside fullscreen
    std::uint64_t lastCounter_ = 0;  // performance counter at the last real-time tick

    std::string dataFolder_;
    long framesRun_ = 0;
    bool drawThisFrame_ = true;
    int eventsThisFrame_ = 0;
    bool pictureStill_ = false;  // this frame's picture is the one already shown
    bool still_ = false;         // the last frame found nothing moving: wait for an event
    bool stopping_ = false;
    std::string error_;
    bool errorLogged_ = false;
    std::string assetsRoot_;
    bool firstFrameShown_ = false;
    bool started_ = false;
    std::optional<std::uint64_t> drawnSignature_;  // of the picture shown, while the game is held
#ifdef __EMSCRIPTEN__
    static inline App* browserApp_ = nullptr;
    static inline Insets browserSafeArea_;
    TickStats tickStats_;
    bool browserWaiting_ = false;  // the main loop is paused until an event or the timer
    long wakeTimer_ = 0;
    void wakeBrowserLoop();
#endif
};

}  // namespace engine
