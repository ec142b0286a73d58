#pragma once
// Screen: facts about the display the game runs on (window size in points and in pixels, dots
// per inch, the platform's name), how the canvas maps onto it, and screen capture requests.
// Set it on the world with world.setService<engine::Screen>(...); the app keeps it up to date.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Screen {
  public:
    static constexpr float kFallbackDpi = 96;  // when the display does not say

    int pixelWidth = 0, pixelHeight = 0;    // drawable pixels (HiDPI: more than points)
    int windowWidth = 0, windowHeight = 0;  // window size in points; mouse positions use these
    float dpi = kFallbackDpi;
    std::string platform;  // "Linux", "Android", "iOS", "Windows", "Mac OS X", ...
    Vec2 canvasSize{1920, 1080};

    // Reads the sizes from a window and its renderer, the dpi from its display and the
    // platform's name.
    void measure(SDL_Window* window, SDL_Renderer* renderer);

    // The canvas in the window's points (input) and in its pixels (drawing).
    Letterbox windowLetterbox() const;
    Letterbox pixelLetterbox() const;
    Vec2 windowToCanvas(Vec2 windowPoint) const { return windowLetterbox().toCanvas(windowPoint); }
    Vec2 canvasToWindow(Vec2 canvasPoint) const { return windowLetterbox().toOutput(canvasPoint); }

    // Asks for the whole screen, at its own resolution, to be written as a PNG file once the
    // current frame has been drawn. A file of that name is replaced.
    void requestCapture(std::string path) { captureRequests_.push_back(std::move(path)); }
    bool captureRequested() const { return !captureRequests_.empty(); }
    // Hands the pending requests to the renderer.
    std::vector<std::string> takeCaptureRequests();
    // The renderer's report on one request.
    void captureDone(const std::string& path, bool ok, const std::string& error);
    int capturesWritten() const { return capturesWritten_; }
    const std::string& lastCapturePath() const { return lastCapturePath_; }
    const std::string& lastCaptureError() const { return lastCaptureError_; }

  private:
    std::vector<std::string> captureRequests_;
    int capturesWritten_ = 0;
    std::string lastCapturePath_;
    std::string lastCaptureError_;
};

}  // namespace engine
