/*
 * Composes a picture in memory on an RGB surface and writes it out as a PNG. The constructor
 * creates the surface and fills it with the background; fills, scaled pictures and text then go
 * over it in call order, each covering what came before, until save encodes the result. Creating
 * the surface can fail, so the methods that touch it check for null first: drawing then does
 * nothing, and save reports an error.
 */
#include "engine/render/picture_card.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/file_read.h"
#include "engine/core/file_write.h"
#include "engine/render/screen_capture.h"

namespace engine {

namespace {
constexpr std::size_t kMaxPictureBytes = 16 << 20;  // a screenshot is a few MiB at most

Uint8 channel(float v) {
    // Clamping first keeps the cast in range: 1.2 gives 255, and 0.5 gives 127.5, rounded to 128.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Rect sdlRect(const RectInt& r) {
    return {r.x, r.y, r.w, r.h};
}
}  // namespace

PictureCard::PictureCard(int width, int height, Color background)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 24, SDL_PIXELFORMAT_RGB24);
    fill({0, 0, width_, height_}, background);
}

PictureCard::~PictureCard() {
    SDL_FreeSurface(surface_);
}

void PictureCard::fill(const RectInt& rect, Color color) {
    if (!surface_) return;
    const SDL_Rect r = sdlRect(rect);
    SDL_FillRect(
        surface_, &r,
        SDL_MapRGB(surface_->format, channel(color.r), channel(color.g), channel(color.b)));
}

bool PictureCard::drawPicture(const std::string& path, const RectInt& into, std::string& error) {
    // Having nothing to draw counts as success and leaves the error untouched.
    if (!surface_ || into.w <= 0 || into.h <= 0) return true;
    std::string bytes;
    if (!readFileCapped(path, kMaxPictureBytes, bytes, error)) return false;
    // The stream reads straight from `bytes` without copying, so the string must outlive the load;
    // the final 1 makes the loader close the stream. The size cap keeps the cast to int in range.
    SDL_Surface* picture =
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!picture) {
        error = path + ": " + IMG_GetError();
        return false;
    }
    // Cover: the larger of the two scales, the source cut to the rectangle's shape.
    const double scale = std::max(static_cast<double>(into.w) / picture->w,
                                  static_cast<double>(into.h) / picture->h);
    // A 1920 x 1080 picture into 400 x 400 has scale 0.370, so w and h are both 1080 and the cut
    // starts at x = 420. The min stops rounding from reaching past the picture's edge.
    const int w = std::min(picture->w, static_cast<int>(std::lround(into.w / scale)));
    const int h = std::min(picture->h, static_cast<int>(std::lround(into.h / scale)));
    SDL_Rect from{(picture->w - w) / 2, (picture->h - h) / 2, w, h};
    SDL_Rect to = sdlRect(into);
    // Without blending, the picture's pixels replace those beneath, even where it is transparent.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    const bool ok = SDL_BlitScaled(picture, &from, surface_, &to) == 0;
    if (!ok) error = path + ": " + SDL_GetError();
    SDL_FreeSurface(picture);
    return ok;
}

int PictureCard::textWidth(const Font& font, std::string_view text, int scale) {
    // Rounds before scaling: a measure of 10.4 at scale 3 gives 30, not 31.
    return static_cast<int>(std::lround(font.measure(text).x)) * scale;
}

void PictureCard::drawText(const Font& font, std::string_view text, int x, int y, int scale,
                           Color color) {
    SDL_Surface* page = font.texture ? font.texture->surface : nullptr;
    if (!surface_ || !page) return;
    // The page is shared with the renderer: its colour and blend are put back as they were.
    Uint8 r0 = 255, g0 = 255, b0 = 255;
    SDL_BlendMode blend0 = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceColorMod(page, &r0, &g0, &b0);
    SDL_GetSurfaceBlendMode(page, &blend0);
    SDL_SetSurfaceColorMod(page, channel(color.r), channel(color.g), channel(color.b));
    SDL_SetSurfaceBlendMode(page, SDL_BLENDMODE_BLEND);
    int pen = x;
    std::uint32_t previous = 0;
    for (const char ch : text) {
        // Text is read byte by byte; the unsigned cast keeps bytes above 127 from becoming
        // negative codes.
        const auto code = static_cast<unsigned char>(ch);
        if (previous) pen += font.kerning(previous, code) * scale;
        previous = code;
        const Glyph* g = font.glyph(code);
        // A code without a glyph takes no width, yet still counts as `previous` for the next
        // kerning lookup.
        if (!g) continue;
        if (g->rect.w > 0 && g->rect.h > 0) {
            SDL_Rect from = sdlRect(g->rect);
            SDL_Rect to{pen + g->xOffset * scale, y + g->yOffset * scale, g->rect.w * scale,
                        g->rect.h * scale};
            SDL_BlitScaled(page, &from, surface_, &to);
        }
        pen += g->xAdvance * scale;
    }
    SDL_SetSurfaceColorMod(page, r0, g0, b0);
    SDL_SetSurfaceBlendMode(page, blend0);
}

void PictureCard::drawTextCentred(const Font& font, std::string_view text, int x, int y, int scale,
                                  Color color) {
    drawText(font, text, x - textWidth(font, text, scale) / 2, y, scale, color);
}

Color PictureCard::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Rows are stepped by pitch, since SDL may pad them beyond width * 3 bytes.
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 3;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};  // bytes in R, G, B order
}

bool PictureCard::save(const std::string& path, std::string& error) const {
    std::string png;
    // Encoding finishes in memory first, so a failure here never touches the file at `path`.
    if (!surface_ || !encodePng(surface_, png)) {
        error = path + ": cannot encode the picture (" + SDL_GetError() + ")";
        return false;
    }
    return writeWholeFile(path, png, error);
}

}  // namespace engine
