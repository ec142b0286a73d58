/*
 * Turns what SDL reports about a window, renderer and display into the canvas's size and its
 * mappings, and keeps the capture requests. measure fills the sizes and the dpi before it calls
 * fitCanvas, which divides the window by pointsPerUnit; the letterboxes are worked out afresh from
 * those fields at each call. Capture requests wait in the object until takeCaptureRequests hands
 * them over, and captureDone stores each outcome.
 */
#include "engine/render/screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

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
    // The renderer's output size wins over the window's pixel size; if the query fails or gives
    // zero, the earlier figures stay.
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
    if (window) fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    // The override has to follow the display's dpi and precede fitCanvas, which reads dpi through
    // pointsPerUnit.
    if (dpiOverride > 0) dpi = dpiOverride;
    fitCanvas();
}

float Screen::pointsPerUnit() const {
    const float shortSide = static_cast<float>(std::min(windowWidth, windowHeight));
    // Points per inch: the display's dots per inch, over the pixels one point covers.
    const float pointsPerPixel =
        pixelWidth > 0 && windowWidth > 0 ? float(windowWidth) / float(pixelWidth) : 1;
    // A 360x800 point window with 1080x2400 pixels at 480 dpi gives 480 / 3 / 160 = 1, and a fit
    // of 360 / 720 = 0.5, so a unit is 1 point. At 1920x1080, unscaled and 96 dpi, 0.6 is raised
    // to 1 but the fit is 1.5, so the canvas is 1280x720.
    const float pointsPerDp = std::max(1.0f, dpi * pointsPerPixel / kDpInch);
    const float fit = maxCanvasShortSide > 0 ? shortSide / maxCanvasShortSide : 0;
    return std::max(pointsPerDp, fit);
}

void Screen::fitCanvas() {
    if (windowWidth <= 0 || windowHeight <= 0) return;  // minimised: keep the last layout
    const float unit = pointsPerUnit();
    canvasSize = {float(windowWidth) / unit, float(windowHeight) / unit};
}

Insets Screen::canvasSafeArea() const {
    const float scale = windowLetterbox().scale;
    if (scale <= 0) return {};
    return {safeArea.top / scale, safeArea.right / scale, safeArea.bottom / scale,
            safeArea.left / scale};
}

Letterbox Screen::windowLetterbox() const {
    return Letterbox::fit(canvasSize, {float(windowWidth), float(windowHeight)});
}

Letterbox Screen::pixelLetterbox() const {
    return Letterbox::fit(canvasSize, {float(pixelWidth), float(pixelHeight)});
}

// Replaces a series still in progress and restarts its numbering; a count of zero or less cancels
// it.
void Screen::requestCaptureSeries(std::string path, int count) {
    seriesPath_ = std::move(path);
    seriesLeft_ = count > 0 ? count : 0;
    seriesTaken_ = 0;
}

std::vector<std::string> Screen::takeCaptureRequests() {
    std::vector<std::string> out;
    out.swap(captureRequests_);
    // Each call takes one picture off the series, so it must be called once per drawn frame. With
    // "shot.png" the first call adds "shot-001.png"; a path without a dot gets the number at its
    // end.
    if (seriesLeft_ > 0) {
        --seriesLeft_;
        char number[16];
        std::snprintf(number, sizeof number, "-%03d", ++seriesTaken_);
        const std::size_t dot = seriesPath_.rfind('.');
        const std::size_t cut = dot == std::string::npos ? seriesPath_.size() : dot;
        out.push_back(seriesPath_.substr(0, cut) + number + seriesPath_.substr(cut));
    }
    return out;
}

void Screen::captureDone(const std::string& path, bool ok, const std::string& error) {
    lastCapturePath_ = path;
    if (ok) {
        ++capturesWritten_;
        lastCaptureError_.clear();
    } else {
        // The error stays readable until a later capture succeeds.
        lastCaptureError_ = error;
    }
}

}  // namespace engine
