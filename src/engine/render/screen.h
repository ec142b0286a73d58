#pragma once
// Screen: facts about the display the game runs on (window size in points and in pixels, dots
// per inch, the platform's name, the insets kept clear of notches and rounded corners), how the
// canvas maps onto it, fullscreen, and screen capture requests.
// Set it on the world with world.setService<engine::Screen>(...); the app keeps it up to date.
//
// The canvas has the window's shape, so nothing is letterboxed. One canvas unit is at least one
// density-independent point (1/160 inch, a CSS pixel on a phone) and never less than one window
// point, so a widget 48 units wide is at least 48 CSS pixels (about 7.6 mm) on any screen; on a
// large window the units grow so that the canvas's shorter side stays at maxCanvasShortSide.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// Distances kept clear at each edge of the window.
struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const Insets&) const = default;
};

class Screen {
  public:
    static constexpr float kFallbackDpi = 96;  // when the display does not say
    static constexpr float kDpInch = 160;      // density-independent points per inch
    static constexpr float kDefaultMaxCanvasShortSide = 720;

    int pixelWidth = 0, pixelHeight = 0;    // drawable pixels (HiDPI: more than points)
    int windowWidth = 0, windowHeight = 0;  // window size in points; mouse positions use these
    float dpi = kFallbackDpi;
    std::string platform;   // "Linux", "Android", "iOS", "Windows", "Mac OS X", ...
    float dpiOverride = 0;  // used instead of the display's when positive
    Insets safeArea;        // window points
    float maxCanvasShortSide = kDefaultMaxCanvasShortSide;
    Vec2 canvasSize{1920, 1080};
    bool fullscreen = false;  // the window (or the page) fills the screen

    // Reads the sizes from a window and its renderer, the dpi from its display and the
    // platform's name, then fits the canvas.
    void measure(SDL_Window* window, SDL_Renderer* renderer);
    // Sizes the canvas from the window's points, pixels and dpi (see above).
    void fitCanvas();
    // Window points per canvas unit.
    float pointsPerUnit() const;
    // The safe-area insets in canvas units.
    Insets canvasSafeArea() const;

    // Asks the app to enter or leave fullscreen before the next frame.
    void requestFullscreen(bool on) { fullscreenRequest_ = on ? 1 : 0; }
    // The pending request (-1 none, 0 leave, 1 enter), cleared by reading.
    int takeFullscreenRequest() {
        const int r = fullscreenRequest_;
        fullscreenRequest_ = -1;
        return r;
    }

    // The canvas in the window's points (input) and in its pixels (drawing).
    Letterbox windowLetterbox() const;
    Letterbox pixelLetterbox() const;
    Vec2 windowToCanvas(Vec2 windowPoint) const { return windowLetterbox().toCanvas(windowPoint); }
    Vec2 canvasToWindow(Vec2 canvasPoint) const { return windowLetterbox().toOutput(canvasPoint); }

    // Asks for the whole screen, at its own resolution, to be written as a PNG file once the
    // current frame has been drawn. A file of that name is replaced.
    void requestCapture(std::string path) { captureRequests_.push_back(std::move(path)); }
    // Asks for each of the next `count` pictures drawn to be written likewise, as `path` with
    // -001, -002 ... before its extension: frames in motion, as a screen shows them one by one.
    void requestCaptureSeries(std::string path, int count);
    bool captureRequested() const { return !captureRequests_.empty() || seriesLeft_ > 0; }
    // Hands the pending requests to the renderer.
    std::vector<std::string> takeCaptureRequests();
    // The renderer's report on one request.
    void captureDone(const std::string& path, bool ok, const std::string& error);
    int capturesWritten() const { return capturesWritten_; }
    const std::string& lastCapturePath() const { return lastCapturePath_; }
    const std::string& lastCaptureError() const { return lastCaptureError_; }

  private:
    int fullscreenRequest_ = -1;
    std::vector<std::string> captureRequests_;
    std::string seriesPath_;
    int seriesLeft_ = 0, seriesTaken_ = 0;
    int capturesWritten_ = 0;
    std::string lastCapturePath_;
    std::string lastCaptureError_;
};

}  // namespace engine
