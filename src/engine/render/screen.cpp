#include "engine/render/screen.h"

#include <SDL.h>

namespace engine {

void Screen::measure(SDL_Window* window, SDL_Renderer* renderer) {
    platform = SDL_GetPlatform();
    if (window) {
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
        float diagonal = 0;
        const int display = SDL_GetWindowDisplayIndex(window);
        dpi = display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 &&
                      diagonal > 0
                  ? diagonal
                  : kFallbackDpi;
    }
    if (renderer) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
            pixelWidth = w;
            pixelHeight = h;
        }
    }
    if (!window) {
        windowWidth = pixelWidth;
        windowHeight = pixelHeight;
    }
}

Letterbox Screen::windowLetterbox() const {
    return Letterbox::fit(canvasSize, {float(windowWidth), float(windowHeight)});
}

Letterbox Screen::pixelLetterbox() const {
    return Letterbox::fit(canvasSize, {float(pixelWidth), float(pixelHeight)});
}

std::vector<std::string> Screen::takeCaptureRequests() {
    std::vector<std::string> out;
    out.swap(captureRequests_);
    return out;
}

void Screen::captureDone(const std::string& path, bool ok, const std::string& error) {
    lastCapturePath_ = path;
    if (ok) {
        ++capturesWritten_;
        lastCaptureError_.clear();
    } else {
        lastCaptureError_ = error;
    }
}

}  // namespace engine
