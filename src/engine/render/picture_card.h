#pragma once
// PictureCard: a picture composed in memory and written as a PNG, for a result to share: filled
// rectangles, a picture file scaled to cover a rectangle, and lines of bitmap-font text at a
// whole-number scale. Pixels only: no window and no renderer are needed.

#include <string>
#include <string_view>

#include "engine/assets/font.h"
#include "engine/assets/texture.h"
#include "engine/core/math.h"

struct SDL_Surface;

namespace engine {

class PictureCard {
  public:
    PictureCard(int width, int height, Color background);
    ~PictureCard();
    PictureCard(const PictureCard&) = delete;
    PictureCard& operator=(const PictureCard&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void fill(const RectInt& rect, Color color);
    // Scales the picture file at `path` to cover `into`, cropping what spills over its sides;
    // false with `error` naming the file when it cannot be read.
    bool drawPicture(const std::string& path, const RectInt& into, std::string& error);
    // One line of text, its top-left at (x, y), each font pixel drawn `scale` pixels wide.
    void drawText(const Font& font, std::string_view text, int x, int y, int scale, Color color);
    // The line centred on x.
    void drawTextCentred(const Font& font, std::string_view text, int x, int y, int scale,
                         Color color);
    static int textWidth(const Font& font, std::string_view text, int scale);
    // The colour of one pixel (for tests).
    Color pixel(int x, int y) const;
    // Writes the picture as a PNG (a temporary file renamed over `path`).
    bool save(const std::string& path, std::string& error) const;

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
